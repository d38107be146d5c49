#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Entity;
}

namespace ozla {

class AbilitiesController;

/// The three ability icons of the pause screen, the map pop-up and the HUD.
class AbilitiesPanelController : public engine::Behaviour {
public:
    engine::Ref<engine::Entity> m_SkidImage;
    engine::Ref<engine::Entity> m_ClimbImage;
    engine::Ref<engine::Entity> m_DoubleJumpImage;

    /// Shows the icons of the abilities stage (`_world`, `_stage`) grants.
    void ShowAbilities(int _world, int _stage);
    void ActiveDoubleJump(bool _value);
    void ActiveClimb(bool _value);
    void ActiveSkid(bool _value);
    void ShowDoubleJumpAbility(bool _value);
    void ShowClimbAbility(bool _value);
    void ShowSkidAbility(bool _value);
    /// Fades the three icons out (true) or in (false).
    void DissolveHUD(bool _value);

private:
    static AbilitiesController* Icon(const engine::Ref<engine::Entity>& _entity);
};

}  // namespace ozla
