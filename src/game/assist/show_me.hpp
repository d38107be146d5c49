#pragma once
#include <optional>
#include <string>

#include "engine/input/replay.hpp"

namespace ozla {

/// "Show me": the stage restarts and plays its stored solution through the input layer, the heroine drawn as a
/// translucent ghost and every tap and swipe marked where and when it happens; at the exit (nothing is recorded
/// in the progress) the stage restarts once more with the player in control.
class ShowMe {
public:
    /// How many deaths in one stage make the game offer it.
    static constexpr int kDeathsBeforeOffer = 3;

    /// Starts it for the running stage, by the exit route or the one through the feather; false (logged) when there
    /// is no stage or no stored solution of that route for it.
    static bool Start(bool _featherRoute = false);
    /// Whether the running stage has a stored solution of that route.
    static bool HasSolution(bool _featherRoute);
    /// Whether a solution is being shown (from the restart until the restart for the player).
    static bool Playing();
    /// The exit was reached: while a solution is shown, restarts the stage for the player and answers true (the exit
    /// then records nothing); false otherwise.
    static bool ExitReached();
    /// The player pressed something while a solution is shown: stops it and restarts the stage with her in control
    /// (answers true); false when nothing is being shown.
    static bool TakeOver();
    /// Whether the player has pressed something (a finger, key or button) since the solution began to play.
    static bool PlayerPressed();
    /// Stops showing at once (the pause panel's quit, a scene change), the stage left as it is.
    static void Stop();
    /// Whether the pause panel or the death screen should offer it now (three deaths or more in this stage).
    static bool ShouldOffer();
    /// The stored solution of a stage scene ("exit" or "feather" route), with frames counted from the scene's load.
    static std::optional<engine::Replay> Solution(const std::string& _stageScene, const char* _route = "exit");
};

}  // namespace ozla
