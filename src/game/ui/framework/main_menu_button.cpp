/*
 * Runs menu buttons that can be clicked, faded and pressed by a shortcut. A shortcut invokes the
 * button's own click event, after claiming the press from the event system so that it acts only
 * once. Both fades share one routine handle, so a new fade replaces the running one.
 */
#include "game/ui/framework/main_menu_button.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/ui/framework/main_menu_panels_controller_stand_alone.hpp"

namespace ozla {

void MainMenuButton::Awake() {
    m_button = GetComponent<engine::Button>();
    engine::Button* b = m_button.get();
    // The default action is added only when the button has no persistent entries, so a configured
    // button doesn't also pop the stack. The listener keeps a Ref and does nothing once the
    // component is gone.
    if (b && b->onClick().GetPersistentEventCount() == 0)
        b->onClick().AddListener([self = engine::Ref<MainMenuButton>(this)] {
            if (MainMenuButton* m = self.get()) m->RemoveLastPanel();
        });
}

void MainMenuButton::RemoveLastPanel() {
    if (auto* stack = MainMenuPanelsController_StandAlone::sharedInstance) stack->RemoveLastPanel();
}

void MainMenuButton::HideButton(bool _hide) {
    m_hideCoroutine.Stop();
    // Activation comes first because the fade needs an active entity; under an inactive parent the
    // next check returns without one.
    if (!_hide) entity().SetActive(true);
    if (!isActiveAndEnabled()) return;
    m_hideCoroutine = StartRoutine(_hide ? FadeOut() : FadeIn());
}

void MainMenuButton::StopHideCoroutine() {
    m_hideCoroutine.Stop();
    m_hideCoroutine = {};
}

void MainMenuButton::PressByShortcut() {
    engine::Button* b = m_button.get();
    if (!b) return;
    b->onClick().Invoke();
    for (engine::Entity* e = &entity(); e; e = e->transform().parent() ? &e->transform().parent()->entity() : nullptr)
        if (engine::Animator* a = e->GetComponent<engine::Animator>()) {
            a->SetTrigger("Pressed");
            break;
        }
}

engine::Routine MainMenuButton::FadeIn() {
    m_fader.Collect(entity());
    float t = 0.f;
    // Time is advanced before it is applied, so the last pass lands on the full designed alpha:
    // from 0.49 s, a 0.02 s frame gives 0.51, which clamps to 1.
    while (t <= 0.5f) {
        t += engine::Time::unscaledDeltaTime();
        m_fader.Apply(FadeFraction(t));
        co_await engine::NextFrame{};
    }
    m_hideCoroutine = {};
}

engine::Routine MainMenuButton::FadeOut() {
    m_fader.Collect(entity());
    float t = 0.f;
    while (t <= 0.5f) {
        t += engine::Time::unscaledDeltaTime();
        m_fader.Apply(1.f - FadeFraction(t));
        co_await engine::NextFrame{};
    }
    m_hideCoroutine = {};
    entity().SetActive(false);
}

void MainMenuAcceptButtonController::Update() {
    OwnInputManager* input = OwnInputManager::sharedInstance;
    // One press, one click: the event system's submit of the same press takes it first or finds it taken.
    if (input && input->AceptarButton() && engine::EventSystem::ConsumePress(engine::EventSystem::PressKind::Submit)) PressByShortcut();
}

void MainMenuBackButtonController::Update() {
    OwnInputManager* input = OwnInputManager::sharedInstance;
    if (!input || !input->BackButton()) return;
    // Tested before the press is consumed, so a suspended shortcut leaves it to others.
    if (auto* stack = MainMenuPanelsController_StandAlone::sharedInstance; stack && stack->BlockBackButton()) return;
    if (engine::EventSystem::ConsumePress(engine::EventSystem::PressKind::Cancel)) PressByShortcut();
}

}  // namespace ozla
