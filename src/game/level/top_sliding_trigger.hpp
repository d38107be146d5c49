#pragma once
#include "game/level/basic_trigger_2d.hpp"

namespace ozla {

/// The volume over the heroine's head: counts what is above her, which matters only while she ducks.
class TopSlidingTrigger : public BasicTrigger2D {
public:
    int m_Count = 0;
    /// Set while she ducks.
    bool Active = false;

    /// She may get up: not ducking, or nothing over her head.
    bool CanGetUp() const { return !Active || m_Count <= 0; }
    /// Moves every attached effect up to this trigger's parent (keeping its world placement) and stops it.
    void RemoveAllChilds(bool _DestroyImdediatley);

    void DoOnTriggerEnter2D(engine::Collider2D& _other) override;
    void DoOnTriggerExit2D(engine::Collider2D& _other) override;
};

}  // namespace ozla
