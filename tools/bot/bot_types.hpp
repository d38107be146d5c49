#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/replay.hpp"

namespace ozla::bot {

/// What the heroine is asked to do: reach the exit, or reach it carrying the stage's feather.
enum class Goal : std::int32_t { Exit = 0, Feather = 1 };
const char* GoalName(Goal _goal);
/// "exit" / "feather"; false for anything else.
bool ParseGoal(const std::string& _text, Goal& _goal);

/// The three things a finger can do in a stage.
enum class ActionKind : std::int32_t { Tap = 0, SwipeUp = 1, SwipeDown = 2 };
const char* ActionName(ActionKind _kind);

/// One finger action starting at a frame counted from the first frame of the run.
struct Action {
    std::int32_t frame = 0;
    ActionKind kind = ActionKind::Tap;
    bool operator==(const Action&) const = default;
};

/// Frames one action keeps its finger busy: a tap is down and up, a swipe is down, move and up.
int ActionLength(ActionKind _kind);
/// Fewest frames between the starts of two actions of a solution.
inline constexpr int kMinActionGap = 3;

/// How one run of a stage ended.
enum class Outcome : std::int32_t {
    Goal = 0,     // the goal was reached
    Exit = 1,     // the exit was reached without the feather (feather goal only)
    Death = 2,    // she died before the exit
    Stall = 3,    // she stopped making headway (stuck at a wall, standing still)
    Timeout = 4,  // the frame limit passed
    Error = 5,    // the stage could not be set up
};
const char* OutcomeName(Outcome _outcome);

/// The touch events of one action, the `_index`-th of its run (which picks its finger).
std::vector<engine::ReplayEvent> ActionEvents(const Action& _action, int _index, bool _vertical);
/// The replay events of `_actions` (sorted by frame) in the input system's own format. Taps land on the jump half,
/// swipes on the other half (which half is which depends on whether the stage is vertical). `_endFrame` > 0 sets the
/// end mark.
engine::Replay BuildReplay(const std::vector<Action>& _actions, bool _vertical, std::uint32_t _endFrame);
/// Reads the actions back from a replay written by BuildReplay (any other replay answers what it can recognise).
std::vector<Action> ActionsFromReplay(const engine::Replay& _replay);

}  // namespace ozla::bot
