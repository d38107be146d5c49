#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/player/input_gate.hpp"
#include "game/ui/framework/graphic_fader.hpp"

namespace engine {
class Animator;
}

namespace ozla {

/// Fades one panel in or out over half a second of real time and pushes or pops it on the panel stack.
/// A fade-in holds the input gate from its start until it ends, is stopped or replaced, or the panel goes.
class PanelsAnimation : public engine::Behaviour {
public:
    engine::RoutineHandle m_coroutine;
    /// The animation state machine on the panel's entity; may be absent (then no "FadeIn"/"FadeOut" triggers).
    engine::Ref<engine::Animator> m_animator;
    bool m_translating = false;

    /// Toggles the panel: fades it out when its entity is active, else in; `_value` pushes it on the stack when
    /// shown and pops it when hidden.
    void ShowPanel(bool _value);
    /// Activates the panel, pushes it when `_add`, and fades it in (replacing a running fade).
    void FadeInAnimation(bool _add);
    /// Fades the panel out (replacing a running fade) and, when `_remove`, takes it off the stack.
    void FadeOutAnimation(bool _remove);
    /// Stops the running fade where it is; the fade's input hold goes with it.
    void StopCoroutine();
    bool IsActiveTranslation() const { return m_translating; }
    /// On screen and staying: active and not fading out.
    bool IsShown() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine FadeIn();
    engine::Routine FadeOut(bool _remove);
    void StopFade();

    GraphicFader m_fader;
    InputGate::Hold m_inputHold;
    bool m_fadingOut = false;
};

}  // namespace ozla
