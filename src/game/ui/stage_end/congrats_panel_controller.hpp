#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/player/input_gate.hpp"
#include "game/ui/framework/graphic_fader.hpp"

namespace engine {
class Button;
class EventSystem;
}  // namespace engine

namespace ozla {

/// The 100 % congratulations: records them as shown, waits, fades the OK button's content in on real time (so a
/// paused game still shows it) and only then lets anything be pressed, selecting OK for keys and pads.
class CongratsPanelController : public engine::Behaviour {
public:
    engine::Ref<engine::Button> m_okButton;
    /// Real seconds before the OK button starts to fade in.
    float m_timeToAppear = 3.f;
    engine::Ref<engine::EventSystem> m_event;

    /// Sweeps to the main menu on real time.
    void ReturnToMainMenu();
    /// The OK button has faded in and can be pressed.
    bool Appeared() const { return m_appeared; }

    void Awake() override;
    void Start() override;

private:
    engine::Routine FadeIn();

    GraphicFader m_fader;
    // Nothing can be pressed from creation until the fade ends (or the scene goes).
    InputGate::Hold m_inputHold;
    bool m_appeared = false;
};

}  // namespace ozla
