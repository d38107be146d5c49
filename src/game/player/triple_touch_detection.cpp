/*
 * Update turns touch phases into one timed count: a finger going down starts a waiting routine,
 * and the last lift cancels it and reports 0.
 */
#include "game/player/triple_touch_detection.hpp"

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"

namespace ozla {

void TripleTouchDetection::TouchBegan() {
    // Further fingers join the running wait instead of restarting it.
    if (!m_TouchCoroutine.IsRunning()) m_TouchCoroutine = StartRoutine(TouchCoroutine());
}

void TripleTouchDetection::TouchEnd() {
    if (m_TouchCoroutine.IsRunning()) StopRoutine(m_TouchCoroutine);
    m_TouchCoroutine = {};
    if (m_Action) m_Action(0);
}

engine::Routine TripleTouchDetection::TouchCoroutine() {
    const double end = engine::Time::time() + m_Time;
    while (engine::Time::time() < end) co_await engine::NextFrame{};
    if (m_Action) m_Action(engine::Input::touchCount());
    m_TouchCoroutine = {};
}

void TripleTouchDetection::Update() {
    const int count = engine::Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        if (t.phase == engine::TouchPhase::Began) TouchBegan();
        // The finger being lifted is still counted, so 1 means no other remains.
        if (t.phase == engine::TouchPhase::Ended && engine::Input::touchCount() <= 1) TouchEnd();
    }
}

}  // namespace ozla
