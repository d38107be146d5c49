/*
 * Fades one panel with a per-frame routine on unscaled time and keeps the panel stack in step with
 * it. Both directions share one routine handle, and StopFade clears it before a new fade and when
 * the panel is disabled. Calls run both ways between panel and stack: a push can make the stack
 * fade out the panel below, and a pop can make it fade in the one revealed.
 */
#include "game/ui/framework/panels_animation.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "game/ui/framework/main_menu_panels_controller_stand_alone.hpp"

namespace ozla {

void PanelsAnimation::Awake() { m_animator = GetComponent<engine::Animator>(); }

// A panel partway through its fade-out is still active but counts as hidden, so the stack fades it
// back in if it becomes the top again.
bool PanelsAnimation::IsShown() const { return entity().activeSelf() && !m_fadingOut; }

void PanelsAnimation::ShowPanel(bool _value) {
    if (entity().activeSelf()) FadeOutAnimation(_value);
    else FadeInAnimation(_value);
}

void PanelsAnimation::FadeInAnimation(bool _add) {
    entity().SetActive(true);
    if (_add)
        if (auto* stack = MainMenuPanelsController_StandAlone::sharedInstance) stack->AddPanel(this);
    // A fade-out left running would finish later and switch the panel off again.
    StopFade();
    // Activation may have been refused (an inactive parent): a routine cannot run then.
    if (!isActiveAndEnabled()) return;
    m_coroutine = StartRoutine(FadeIn());
}

void PanelsAnimation::FadeOutAnimation(bool _remove) {
    StopFade();
    if (!isActiveAndEnabled()) {
        // Nothing on screen to fade; still honour the pop.
        if (_remove)
            if (auto* stack = MainMenuPanelsController_StandAlone::sharedInstance) stack->RemovePanelAndReveal(this);
        return;
    }
    m_coroutine = StartRoutine(FadeOut(_remove));
}

void PanelsAnimation::StopCoroutine() { StopFade(); }

void PanelsAnimation::StopFade() {
    // A stopped routine doesn't reach the clean-up at its own end, so the flags and the input hold
    // are reset here.
    m_translating = false;
    m_fadingOut = false;
    m_coroutine.Stop();
    m_coroutine = {};
    m_inputHold.Release();
}

void PanelsAnimation::OnDisable() { StopFade(); }

void PanelsAnimation::OnDestroy() {
    if (auto* stack = MainMenuPanelsController_StandAlone::sharedInstance) stack->RemovePanel(this);
    m_inputHold.Release();
}

engine::Routine PanelsAnimation::FadeIn() {
    m_translating = true;
    // Nothing can be pressed while the panel arrives.
    m_inputHold.Take();
    if (engine::Animator* a = m_animator.get()) a->SetTrigger("FadeIn");
    m_fader.Collect(entity());
    float t = 0.f;
    while (t <= 0.5f) {
        t += engine::Time::unscaledDeltaTime();
        m_fader.Apply(FadeFraction(t));
        co_await engine::NextFrame{};
    }
    m_coroutine = {};
    m_translating = false;
    m_inputHold.Release();
}

engine::Routine PanelsAnimation::FadeOut(bool _remove) {
    m_translating = true;
    m_fadingOut = true;
    if (engine::Animator* a = m_animator.get()) a->SetTrigger("FadeOut");
    // Popped at the start of the fade, so the panel below can fade in while this one fades out.
    if (_remove)
        if (auto* stack = MainMenuPanelsController_StandAlone::sharedInstance) stack->RemovePanelAndReveal(this);
    m_fader.Collect(entity());
    float t = 0.f;
    while (t <= 0.5f) {
        t += engine::Time::unscaledDeltaTime();
        m_fader.Apply(1.f - FadeFraction(t));
        co_await engine::NextFrame{};
    }
    // Cleared before SetActive(false), which leads through OnDisable to StopFade; with the handle
    // still set, the routine would stop itself from within.
    m_coroutine = {};
    m_translating = false;
    m_fadingOut = false;
    entity().SetActive(false);
}

}  // namespace ozla
