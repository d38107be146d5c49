/*
 * Gives the heroine one set of abilities when her body enters the volume and another when it
 * leaves, then destroys the volume. m_Inside pairs the two handlers, so one visit grants each set
 * once.
 */
#include "game/level/slow_mo_trigger.hpp"

#include "engine/core/callback_list.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/player/player.hpp"

namespace ozla {

namespace {

// Her own trigger volumes carry colliders too, so only solid ones tagged "Player" count.
bool IsHerBody(const engine::Collider2D& _c) { return !_c.isTrigger() && _c.tag() == "Player"; }

void Grant(Player& _p, const PlayerHabilities& _h) { _p.ActivateHabilites(_h.m_Jump, _h.m_WallJump, _h.m_DoubleJump, _h.m_Climb, _h.m_Duck); }

}  // namespace

void SlowMoTrigger::DoOnTriggerEnter2D(engine::Collider2D& _other) {
    if (!IsHerBody(_other) || m_Inside) return;
    // m_Inside is still false if no Player is found, so a later enter can try again.
    m_Player = _other.GetComponentInParent<Player>(true);
    if (!m_Player) return;
    Grant(*m_Player, m_EnterPowers);
    m_Player->m_PlayerPrivateProperties.m_isSlowMotioning = true;
    m_Inside = true;
    if (engine::Entity* panel = m_tutorialPanel.get()) {
        // The hint panel is a UI component of its own; it is reached by its registered operation.
        engine::Component* controller = panel->GetComponentByName("TutorialPanelController");
        if (!controller || !engine::InvokeOperation(*controller, "SetVisible", engine::Value(true)))
            engine::Log::Warning("SlowMoTrigger '" + entity().name() + "': its tutorial panel has no TutorialPanelController");
    }
}

void SlowMoTrigger::DoOnTriggerExit2D(engine::Collider2D& _other) {
    if (!IsHerBody(_other) || !m_Inside) return;
    // She may be gone by now; the volume is still removed below.
    if (m_Player) {
        Grant(*m_Player, m_ExitPowers);
        m_Player->m_PlayerPrivateProperties.m_isSlowMotioning = false;
    }
    m_Inside = false;
    engine::Destroy(&entity());
}

}  // namespace ozla
