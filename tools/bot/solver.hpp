#pragma once
#include <string>
#include <vector>

#include "bot_types.hpp"
#include "isolated_run.hpp"
#include "stage_session.hpp"

namespace ozla::bot {

/// How hard the search may try.
struct SolveOptions {
    int jobs = 2;             // runs at once
    int maxExpansions = 20000;  // sweeps before giving up
    double maxSeconds = 120;  // wall-clock budget of one goal
    /// Routes to find before keeping the one with the widest tightest window (1: the first found).
    int routes = 1;
    /// Once a route is found, how much longer the search may look for the others.
    double moreRoutesSeconds = 45;
    /// Frames before a failure that the first sweep of a node covers; the rest of its frames come later if needed.
    int window = 150;
    bool log = false;
};

/// Timing slack of one action of a solution: how many frames earlier and later it can be pressed, the others
/// unchanged, and the goal is still reached (capped at kSlackCap).
struct ActionSlack {
    Action action;
    int earlier = 0;
    int later = 0;
};
inline constexpr int kSlackCap = 20;
/// Frames a solution replay goes on after the goal, so a playback shows her arrive.
inline constexpr int kReplayTail = 60;

/// A found (or not found) solution with its figures.
struct Solution {
    bool solved = false;
    std::string why;  // when not solved
    std::vector<Action> actions;
    bool vertical = false;
    int goalFrame = -1;  // frame in which the goal was reached
    bool stageHasFeather = false;
    std::vector<ActionSlack> slack;
    int expansions = 0;
    int runs = 0;
    double seconds = 0;

    /// The replay file of the actions: input until the goal frame and a short tail after it.
    engine::Replay ToReplay() const;
    int taps() const;
    int swipes() const;
    /// Index into `slack` of the action with the narrowest window, the starting tap left out when there are
    /// others; -1 without actions.
    int tightest() const;
};

/// Searches frame-stamped actions until the heroine reaches the goal: best-first over action lists, each node
/// swept (one run forked at every candidate frame) near where it fails, children kept one per distinct outcome
/// (the middle frame of each run of equal outcomes, for slack). Nodes are taken in turn by how close they came to
/// the goal and by how close they came to its height (so routes that first climb away get their turn). A quick
/// pass keeps one branch per place of failure; if it runs dry, a patient pass tries every frame. The found list is
/// then pruned of needless actions, every action is moved to the middle of its timing window, the windows are
/// measured, and the replay is played back through the input system to confirm it.
Solution Solve(const SessionConfig& _config, const SolveOptions& _options);

/// Measures the timing window of action `_i` of `_actions` (which must reach the goal).
ActionSlack MeasureSlackOf(const SessionConfig& _config, const std::vector<Action>& _actions, std::size_t _i, int _jobs, int* _runs = nullptr);
/// Measures the timing window of every action of `_actions` (which must reach the goal).
std::vector<ActionSlack> MeasureSlack(const SessionConfig& _config, const std::vector<Action>& _actions, int _jobs, int* _runs = nullptr);

}  // namespace ozla::bot
