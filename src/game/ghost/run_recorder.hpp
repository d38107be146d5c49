#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite_ref.hpp"
#include "game/ghost/run_track.hpp"

namespace ozla {

class Player;

/// What the stage-complete panel shows of the last finished run.
struct LastRunTime {
    int world = -1;
    int stage = -1;
    std::uint32_t steps = 0;      // this run, first tap to exit
    std::uint32_t bestSteps = 0;  // the best after this run
    bool newBest = false;
    int serial = 0;  // counts the runs finished in this process
};

/// Records a run from the heroine's first tap to the exit (added to her then), and at the exit offers it to the
/// best runs. Steps are physics steps of game time; a sample is taken after every one.
class RunRecorder : public engine::Behaviour {
public:
    /// Starts recording on the heroine of the running stage (her first tap); nothing outside a catalogue stage.
    static void Begin(Player& _player);
    /// The exit was reached: closes the run, keeps it when it is the new best. Nothing when no run is recorded.
    static void ExitReached();
    /// The recorder of the current run; null when none.
    static RunRecorder* Current();
    /// The last run that reached the exit in this game.
    static const LastRunTime& LastRun();

    void Update() override;
    void OnDestroy() override;

    const RunTrack& track() const { return m_track; }

private:
    void Sample();

    engine::Ref<Player> m_player;
    RunTrack m_track;
    std::uint64_t m_startStep = 0;
    // The run's sprites as places in a table the whole game shares, so a run copies no names while it plays;
    // m_track.m_Sprites is filled from them at the exit.
    std::vector<std::uint16_t> m_spriteIds;
    std::uint16_t m_lastSpriteIndex = 0;
    bool m_done = false;
};

}  // namespace ozla
