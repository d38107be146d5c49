#include "game/ui/tutorial/tutorial_panel_controller.hpp"

#include <cmath>

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/image.hpp"
#include "game/player/own_input_manager.hpp"

namespace ozla {

namespace {

constexpr float kEaseBackTime = 0.25f;

}  // namespace

void TutorialPanelController::Start() {
    // A hint shown before its first frame (its trigger fired at once) keeps what it was asked for.
    if (m_visibilitySet) return;
    entity().SetActive(m_startVisible);
    if (m_startVisible) m_onStartEvents.Invoke();
}

void TutorialPanelController::OnEnable() {
    if (engine::Image* image = GetComponent<engine::Image>()) image->SetEnabled(true);
    engine::Transform& t = transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) t.GetChild(i).entity().SetActive(true);
}

void TutorialPanelController::OnDisable() {
    // Deactivation stops the routine and with it the controls' hold; the slow scale goes too.
    m_hideTutorialCoroutine.Stop();
    m_scaleHold.Release();
}

void TutorialPanelController::SetVisible(bool _value) {
    m_visibilitySet = true;
    if (_value) {
        entity().SetActive(true);
        m_onStartEvents.Invoke();
        if (!isActiveAndEnabled()) {
            engine::Log::Warning("TutorialPanelController '" + entity().name() + "': shown under an inactive parent; the hint does not run");
            return;
        }
        StartHiding();
        return;
    }
    m_hideTutorialCoroutine.Stop();
    m_scaleHold.Release();
    entity().SetActive(false);
    m_onEndEvents.Invoke();
}

void TutorialPanelController::HideTutorialPanel() {
    if (!isActiveAndEnabled()) return;
    StartHiding();
}

void TutorialPanelController::StopTutorialCoroutine() {
    if (!m_hideTutorialCoroutine.IsRunning()) return;
    m_hideTutorialCoroutine.Stop();
    // The hint stays up without its clock; its gesture must still be able to close it.
    m_isUnblocked = true;
}

void TutorialPanelController::StopTime(bool _value) {
    if (_value) HoldScale(0.f);
    else m_scaleHold.Release();
}

bool TutorialPanelController::GestureFired() const {
    const OwnInputManager* input = OwnInputManager::sharedInstance;
    if (!input) return false;
    switch (m_tutorialType) {
        case TutorialType::SliceUp: return input->UpInteraction();
        case TutorialType::SliceDown: return input->DownInteraction();
        case TutorialType::Tap: return input->OnTouch();
    }
    return false;
}

void TutorialPanelController::Update() {
    if (!m_isUnblocked || PausedByOthers()) return;
    if (GestureFired()) SetVisible(false);
}

void TutorialPanelController::StartHiding() {
    // One routine at a time: a second start replaces the first, so only one writer eases the scale.
    m_hideTutorialCoroutine.Stop();
    m_hideTutorialCoroutine = StartRoutine(HidePanel());
}

void TutorialPanelController::HoldScale(float _scale) {
    m_heldScale = _scale;
    m_scaleHold.Set(_scale);
}

bool TutorialPanelController::PausedByOthers() const {
    if (!TimeScaleHolds::PauseHeld()) return false;
    // With its own scale at 0 the hint cannot tell another pause from its own and keeps its clock.
    return !(m_scaleHold.held() && m_heldScale <= 0.f);
}

engine::Routine TutorialPanelController::HidePanel() {
    float t = 0.f;
    HoldScale(m_timeValue);
    {
        // A routine local: stopping the routine, deactivating or destroying the panel all release it.
        InputGate::Hold controls;
        controls.Take();
        while (t < m_blockedTime) {
            co_await engine::NextFrame{};
            if (!PausedByOthers()) t += engine::Time::unscaledDeltaTime();
        }
    }
    m_isUnblocked = true;
    while (t < m_timeToHide) {
        co_await engine::NextFrame{};
        if (!PausedByOthers()) t += engine::Time::unscaledDeltaTime();
    }
    if (!m_stopTime) {
        t = 0.f;
        while (t < kEaseBackTime) {
            HoldScale(std::lerp(m_timeValue, 1.f, t / kEaseBackTime));
            co_await engine::NextFrame{};
            if (!PausedByOthers()) t += engine::Time::unscaledDeltaTime();
        }
    }
    // The end value itself: the scale is exactly what the remaining holds ask for, 1 with none.
    m_scaleHold.Release();
    m_onEndEvents.Invoke();
    entity().SetActive(false);
}

}  // namespace ozla
