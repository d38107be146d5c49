#pragma once
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/ui/framework/dissolve_hud_controller.hpp"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace ozla {

/// One ability icon (double jump, climb, skid): shown or not, and a short gained/lost animation that freezes on
/// its last frame after 2 s of real time, so it plays in full on the paused pause screen.
class AbilitiesController : public DissolveHUDController {
public:
    engine::Ref<engine::Image> m_image;
    engine::Ref<engine::Animator> m_animator;
    /// Real seconds the running animation has played.
    float m_timer = 0.f;

    /// Shows or hides the icon.
    void ActiveAbility(bool _value);
    /// Shows the icon and plays "gained" (true, "active" 1) or "lost" (false, "active" 2).
    void ActiveAbilityAnimation(bool _value);

    void Start() override;

private:
    engine::Routine PlayAnimation();
    engine::RoutineHandle m_animationCoroutine;
};

}  // namespace ozla
