#pragma once
#include <memory>

#include "engine/core/object.hpp"
#include "game/player/input_gate.hpp"
#include "game/ui/main_menu/controls_panel.hpp"

namespace engine {
class Entity;
}

namespace ozla {

/// The notice about how to hold the device at a stage's start. On a touch screen held the wrong way for the stage
/// (upright for a horizontal stage, lying for a vertical one) it shows itself and the stage waits: the overlay
/// reveals the stage, the heroine stays put and the input gate stays shut until the screen turns the right way or
/// a tap ends the notice; then she starts as the stage would have started her. Otherwise, and in a stage already
/// passed or after a death in it, it ends at once.
class OrientationPanelController : public ControlsPanel {
public:
    /// The animated picture inside the panel, turned with it.
    engine::Ref<engine::Entity> m_animationPanel;

    /// True when the notice has nothing to tell in this stage (passed before, or died in this visit).
    static bool StageAlreadyKnown();
    /// True when the screen's shape does not suit the current stage: taller than wide for a horizontal stage,
    /// wider than tall for a vertical one. A square screen, or one of no size, suits both.
    static bool HeldTheWrongWay();

    /// Whether this notice holds the stage's start.
    bool holdsStage() const { return m_start != nullptr; }

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    /// A hidden notice cannot be ended by the player: it lets go of the input gate.
    void OnDisable() override;

private:
    /// The held start: she starts once the notice has ended and the overlay has revealed the stage, whichever
    /// comes last. Shared with the overlay's end callback, which may outlive the notice.
    struct HeldStart {
        bool revealed = false;
        bool released = false;
        bool started = false;
        bool controlOnly = false;
        void TryStart();
    };

    /// What the stage's own start would have done before starting her: block her, place her, reveal the stage.
    void RevealStage();

    std::shared_ptr<HeldStart> m_start;
    InputGate::Hold m_gate;
};

}  // namespace ozla
