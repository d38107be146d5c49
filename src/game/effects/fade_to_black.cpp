#include "game/effects/fade_to_black.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"

namespace ozla {

void FadeToBlack::Awake() { m_Image = GetComponent<engine::Image>(); }

void FadeToBlack::StartFade(bool _value) {
    if (m_FadeToBlackCoroutine.IsRunning()) return;
    if (!m_Image.get()) {
        engine::Log::Warning("FadeToBlack on '" + entity().name() + "': no image to fade");
        return;
    }
    m_FadeToBlackCoroutine = _value ? StartRoutine(Fade(1.f, 0.f)) : StartRoutine(Fade(0.f, 1.f));
}

engine::Routine FadeToBlack::Fade(float _from, float _to) {
    engine::Image* image = m_Image.get();
    const engine::Color start = image->color();
    // A zero, negative or unset length is a cut: the end value at once, never a division by zero.
    if (m_Time > 0.f && std::isfinite(m_Time)) {
        for (float timer = 0.f; timer <= m_Time; timer += engine::Time::unscaledDeltaTime()) {
            image = m_Image.get();
            if (!image) co_return;
            image->SetColor({start.r, start.g, start.b, std::lerp(_from, _to, timer / m_Time)});
            co_await engine::NextFrame{};
        }
    }
    // The last step is up to a frame short of the end; land on it.
    if ((image = m_Image.get())) image->SetColor({start.r, start.g, start.b, _to});
    m_FadeToBlackCoroutine = {};
}

}  // namespace ozla
