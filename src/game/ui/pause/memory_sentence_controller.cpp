/*
 * Fades a text in on a timer, then sweeps a dissolve mask over it. Start makes the text
 * transparent and sets the mask to its first value, Update drives the fade, and HideText takes
 * over once m_isFinished is set.
 */
#include "game/ui/pause/memory_sentence_controller.hpp"

#include <algorithm>
#include <string>

#include <glm/common.hpp>

#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"

namespace ozla {

namespace {

// Built once: a name this long would be a fresh heap string at every step.
const std::string kMask = "_DissolveMaskOffset";

}  // namespace

void MemorySentenceController::Start() {
    m_text = GetComponent<engine::Text>();
    if (engine::Text* t = m_text.get()) {
        t->SetAlpha(0.f);
        t->material().SetFloat(kMask, m_initialValue);
    }
}

void MemorySentenceController::Update() {
    if (m_isFinished) return;
    m_timer += engine::Time::deltaTime();
    engine::Text* t = m_text.get();
    // The fade wins over the dissolve. With the defaults it runs from 1 s to 4 s, so the dissolve
    // begins at 4 s although m_timeToStartDissapear is 3.
    if (m_timer >= m_timeToStartAppear && m_timer < m_timeToStartAppear + m_timeToAppear) {
        const float f = m_timeToAppear > 0.f ? (m_timer - m_timeToStartAppear) / m_timeToAppear : 1.f;
        if (t) t->SetAlpha(std::clamp(f, 0.f, 1.f));
    } else if (m_timer >= m_timeToStartDissapear) {
        if (t) t->SetAlpha(1.f);
        m_isFinished = true;
        StartRoutine(HideText());
    }
}

engine::Routine MemorySentenceController::HideText() {
    for (float t = 0.f; t < m_timeToDissapear; t += engine::Time::deltaTime()) {
        if (engine::Text* x = m_text.get()) x->material().SetFloat(kMask, glm::mix(m_initialValue, m_finalValue, t / m_timeToDissapear));
        co_await engine::NextFrame{};
    }
    // The loop stops short of the full time, so the end value is set here.
    if (engine::Text* x = m_text.get()) x->material().SetFloat(kMask, m_finalValue);
}

}  // namespace ozla
