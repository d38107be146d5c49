#pragma once
#include "engine/core/object.hpp"
#include "game/level/basic_trigger_2d.hpp"
#include "game/player/player.hpp"

namespace ozla {

/// A tutorial volume of the stage: while the heroine is inside she has its abilities and moves once per frame
/// (the hint panel it shows slows the game down); when she leaves it restores the exit abilities and goes away.
class SlowMoTrigger : public BasicTrigger2D {
public:
    engine::Ref<engine::Entity> m_tutorialPanel;
    engine::Ref<engine::Entity> m_tutorialStandAlonePanel;  // kept for scene data; unused
    PlayerHabilities m_EnterPowers;
    PlayerHabilities m_ExitPowers;
    bool m_Inside = false;

    void DoOnTriggerEnter2D(engine::Collider2D& _other) override;
    void DoOnTriggerExit2D(engine::Collider2D& _other) override;
};

}  // namespace ozla
