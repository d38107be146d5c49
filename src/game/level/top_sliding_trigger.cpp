/*
 * Counts the colliders above the heroine and, when the last one leaves, calls CanGetUPSliding on
 * her. Enter and exit must filter by the same tags, or the count would drift.
 */
#include "game/level/top_sliding_trigger.hpp"

#include "engine/core/entity.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/level/ground_trigger.hpp"
#include "game/player/player.hpp"
#include "game/progress/logic_game.hpp"

namespace ozla {

void TopSlidingTrigger::RemoveAllChilds(bool _DestroyImdediatley) { DetachAndStopChildEffects(transform(), _DestroyImdediatley); }

void TopSlidingTrigger::DoOnTriggerEnter2D(engine::Collider2D& _other) {
    const std::string& tag = _other.tag();
    if (tag == "Player" || tag == "Trigger") return;
    // A ceiling destroyed over her only lowers the count: getting up is left to the duck routine.
    NotifyWhenDestroyed(_other, [](BasicTrigger2D& _self, engine::Collider2D&) { --static_cast<TopSlidingTrigger&>(_self).m_Count; });
    ++m_Count;
}

void TopSlidingTrigger::DoOnTriggerExit2D(engine::Collider2D& _other) {
    const std::string& tag = _other.tag();
    if (tag == "Player" || tag == "Trigger") return;
    // The exit itself takes this collider off the count, so its destruction callback has to go, or
    // it would be counted off twice.
    ForgetNotifier(_other);
    --m_Count;
    if (m_Count > 0) return;
    Player* player = LogicGame::SharedInstance ? LogicGame::SharedInstance->m_Player.get() : nullptr;
    // Falls back to a search when LogicGame has no player set.
    if (!player) player = FindPlayer();
    if (player) player->CanGetUPSliding();
}

}  // namespace ozla
