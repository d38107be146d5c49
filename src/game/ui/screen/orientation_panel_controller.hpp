#pragma once
#include "engine/core/object.hpp"
#include "game/ui/main_menu/controls_panel.hpp"

namespace engine {
class Entity;
}

namespace ozla {

/// The hint about how to hold the device at a stage's start. The stage waits for it; it is shown by the pause
/// GUI and ends at once in a stage already passed or after a death in it.
class OrientationPanelController : public ControlsPanel {
public:
    /// The animated picture inside the panel, turned with it.
    engine::Ref<engine::Entity> m_animationPanel;

    /// True when the hint has nothing to tell in this stage (passed before, or died in this visit).
    static bool StageAlreadyKnown();

    void Awake() override;
    void Start() override;
};

}  // namespace ozla
