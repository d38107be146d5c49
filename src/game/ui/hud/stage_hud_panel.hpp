#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Button;
}

namespace ozla {

class PanelsAnimation;

/// The stage HUD of the desktop and gamepad build: the first panel on the stack, fading in as the stage opens;
/// the options input (Esc, P, Start) presses its pause button unless the HUD's own fade runs.
class StageHUDPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Button> m_pauseButton;
    engine::Ref<PanelsAnimation> m_PanelsAnimation;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    /// Back to the scale the holds ask for (1 when no pause or hint holds one).
    static void ApplyHeldScale();
};

}  // namespace ozla
