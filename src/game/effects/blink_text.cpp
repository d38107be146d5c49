/*
 * Drives a text label's opacity from a cosine wave, with Start choosing the phase and Update
 * moving it.
 */
#include "game/effects/blink_text.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"
#include "game/assist/game_settings.hpp"
#include "game/effects/blink_wave.hpp"

namespace ozla {

void BlinkText::Start() {
    m_Text = GetComponent<engine::Text>();
    // Opacity 1 gives phase 0, the top of the wave; opacity 0 gives a quarter turn, about 1.57.
    if (engine::Text* label = m_Text.get()) m_Alpha = blink_wave::StartAngle(label->alpha());
}

void BlinkText::Update() {
    // Reduced motion: nothing pulses; the element stays fully shown.
    if (GameSettings::Current().assist().m_ReducedMotion) {
        ChangeAlpha(1.f);
        return;
    }
    // Scaled by frame time, so the pulse speed does not depend on the frame rate.
    m_Alpha = blink_wave::Advance(m_Alpha, m_Velocity * engine::Time::deltaTime());
    ChangeAlpha(m_Offset + std::cos(m_Alpha));
}

void BlinkText::ChangeAlpha(float _Alpha) {
    if (engine::Text* label = m_Text.get()) label->SetAlpha(blink_wave::Opacity(_Alpha));
}

}  // namespace ozla
