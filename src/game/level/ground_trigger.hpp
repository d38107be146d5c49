#pragma once
#include "game/level/basic_trigger_2d.hpp"

namespace ozla {

/// The volume under the heroine's feet: counts the solid things she stands on and sets her grounded state,
/// starts the dissolve of the platforms she lands on and kills her on traps.
class GroundTrigger : public BasicTrigger2D {
public:
    int m_Count = 0;
    /// While set, contacts leave her grounded state alone.
    bool m_ForceGrounded = false;

    /// Stores the flag, then grounds her if it is set or something is under her feet.
    void ForceGrounded(bool _value);
    /// Moves every attached effect up to this trigger's parent (keeping its world placement) and stops it.
    void RemoveAllChilds(bool _DestroyImdediatley);

    void DoOnTriggerEnter2D(engine::Collider2D& _other) override;
    void DoOnTriggerExit2D(engine::Collider2D& _other) override;
    void Start() override;
};

/// Shared by the ground and top triggers: effects hung under `_trigger` go up to its parent and stop.
void DetachAndStopChildEffects(engine::Transform& _trigger, bool _DestroyImdediatley);

}  // namespace ozla
