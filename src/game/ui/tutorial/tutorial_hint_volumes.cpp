/*
 * Hands hint panels to the tutorial volumes that have none. Awake reads the abilities of the first
 * living heroine it finds, then passes each such volume's granted powers through Taught and the
 * resulting move through HintFor. This happens once, so a volume created later gets nothing from
 * it.
 */
#include "game/ui/tutorial/tutorial_hint_volumes.hpp"

#include <array>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "game/level/slow_mo_trigger.hpp"
#include "game/player/player.hpp"

namespace ozla {

namespace {

// The order must match the values 0 to 4 of TaughtMove, because Taught casts an index into this
// array straight to that enum.
std::array<bool, 5> Moves(const PlayerHabilities& _h) { return {_h.m_Jump, _h.m_DoubleJump, _h.m_WallJump, _h.m_Climb, _h.m_Duck}; }

}  // namespace

TaughtMove TutorialHintVolumes::Taught(const PlayerHabilities& _grants, const PlayerHabilities& _has) {
    const auto grants = Moves(_grants), has = Moves(_has);
    // Counts down so the newest move wins: for a volume granting jump, double jump and wall jump,
    // a heroine lacking only the double jump gets index 1, DoubleJump; one who has all three falls
    // to the second loop and gets WallJump.
    for (int i = 4; i >= 0; --i)
        if (grants[i] && !has[i]) return static_cast<TaughtMove>(i);
    for (int i = 4; i >= 0; --i)
        if (grants[i]) return static_cast<TaughtMove>(i);
    return TaughtMove::None;
}

engine::Entity* TutorialHintVolumes::HintFor(TaughtMove _move) const {
    switch (_move) {
        case TaughtMove::Jump: return m_jumpHint.get();
        case TaughtMove::DoubleJump: return m_doubleJumpHint.get();
        case TaughtMove::WallJump: return m_wallJumpHint.get();
        case TaughtMove::Climb: return m_climbHint.get();
        case TaughtMove::Duck: return m_duckHint.get();
        case TaughtMove::None: break;
    }
    return nullptr;
}

void TutorialHintVolumes::Awake() {
    // The GUI comes last in a stage file, so the stage's volumes and heroine exist (with their scene-data
    // abilities) when it wakes.
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    const Player* heroine = nullptr;
    e->ForEachEntity([&heroine](engine::Entity& _e) {
        if (!heroine && _e.IsAlive() && _e.CompareTag("Player")) heroine = _e.GetComponent<Player>();
    });
    const PlayerHabilities has = heroine ? heroine->m_PlayerHabilities : PlayerHabilities{};
    e->ForEachEntity([&](engine::Entity& _e) {
        SlowMoTrigger* volume = _e.IsAlive() ? _e.GetComponent<SlowMoTrigger>() : nullptr;
        if (!volume || volume->m_tutorialPanel) return;
        engine::Entity* hint = HintFor(Taught(volume->m_EnterPowers, has));
        if (hint) volume->m_tutorialPanel = hint;
        else engine::Log::Warning("TutorialHintVolumes: no hint panel for the tutorial volume '" + _e.name() + "'");
    });
}

}  // namespace ozla
