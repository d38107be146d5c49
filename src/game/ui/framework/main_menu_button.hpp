#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/ui/framework/graphic_fader.hpp"

namespace engine {
class Button;
}

namespace ozla {

/// A menu button. A button without click entries in the scene data pops the panel stack (a bare back button).
class MainMenuButton : public engine::Behaviour {
public:
    engine::Ref<engine::Button> m_button;
    engine::RoutineHandle m_hideCoroutine;

    /// Pops the panel stack.
    void RemoveLastPanel();
    /// Fades the button out (true; it is switched off at the end) or in (false), over half a second of real time.
    void HideButton(bool _hide);
    void StopHideCoroutine();

    void Awake() override;

protected:
    /// Clicks the button as its shortcut: its click entries, then the trigger "Pressed" on the nearest animation
    /// state machine on the button's entity or its ancestors.
    void PressByShortcut();

private:
    engine::Routine FadeIn();
    engine::Routine FadeOut();
    GraphicFader m_fader;
};

/// A menu button that the accept input (Return, pad A) presses.
class MainMenuAcceptButtonController : public MainMenuButton {
public:
    void Update() override;
};

/// A menu button that the back input (Escape, Backspace, pad B) presses, unless the panel stack suspends it.
class MainMenuBackButtonController : public MainMenuButton {
public:
    void Update() override;
};

}  // namespace ozla
