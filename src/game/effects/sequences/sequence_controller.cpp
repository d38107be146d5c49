/*
 * Starts a sequence by blocking the player if asked to, then either ends at once or hands itself
 * and the trigger to its animation, which later calls EndSequence back.
 */
#include "game/effects/sequences/sequence_controller.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "game/effects/sequences/sequence_animation.hpp"
#include "game/player/player.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/logic_game.hpp"

namespace ozla {

namespace {

Player* FindPlayer() {
    // The player known to the game logic comes first; the tag search is the fallback when that
    // reference is empty.
    if (LogicGame::SharedInstance)
        if (Player* p = LogicGame::SharedInstance->m_Player.get()) return p;
    engine::Entity* tagged = engine::FindWithTag("Player");
    return tagged ? tagged->GetComponent<Player>() : nullptr;
}

}  // namespace

void SequenceController::StartSequence(const std::string& _Trigger) {
    if (m_BlockPlayerControl) {
        // Released by the end list where the sequence wants it.
        if (Player* player = FindPlayer()) player->BlockControl();
    }
    // Checked after the block above, so a skipped sequence still blocks control and leaves the
    // release to its end list.
    if (m_Condition && AnalyticsManager::sharedInstance && AnalyticsManager::sharedInstance->Deads() > 0) {
        EndSequence();
        return;
    }
    SequenceAnimation* animation = m_SequenceAnimatioin.get();
    if (!animation) {
        engine::Log::Warning("SequenceController on '" + entity().name() + "': no sequence animation to start");
        return;
    }
    animation->StartAnimation(this, _Trigger);
}

void SequenceController::EndSequence() { m_OnEndEvent.Invoke(); }

}  // namespace ozla
