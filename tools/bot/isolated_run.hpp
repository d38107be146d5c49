#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "bot_types.hpp"
#include "stage_session.hpp"

namespace ozla::bot {

/// The result of one run, small enough to pass through a pipe in one atomic write.
struct TrialRecord {
    std::int32_t candidate = -1;  // index of the swept candidate; -1 for a plain run
    std::int32_t actionFrame = 0;
    std::int32_t actionKind = 0;
    std::int32_t outcome = static_cast<std::int32_t>(Outcome::Error);
    std::int32_t endFrame = 0;
    std::int32_t exitFrame = -1;
    std::int32_t readyFrame = -1;
    std::int32_t bestFrame = 0;
    float bestScore = 1e9f;
    float bestHeightGap = 1e9f;
    float x = 0.f, y = 0.f;
    std::int32_t featherTaken = 0;
    std::int32_t hasFeather = 0;
    std::int32_t vertical = 0;
    // Frames her body was outside the view (a fall to her death left out), and the first and last of them.
    std::int32_t outOfView = 0;
    std::int32_t firstOutOfView = -1;
    std::int32_t lastOutOfView = -1;

    Outcome result() const { return static_cast<Outcome>(outcome); }
};

/// Runs the stage once in a child process (a fresh game, as a new `ozla` process would be) with `_actions`
/// injected, or with the config's replay file played. `_trace` receives her position after every frame.
/// The record's outcome is Error when the child could not set up or died.
TrialRecord RunTrial(const SessionConfig& _config, const std::vector<Action>& _actions, std::vector<glm::vec2>* _trace = nullptr);

/// Several whole runs at once, `_jobs` processes at a time; records in the order of `_runs`. `_played`, when
/// given, receives the frames really played: what runs of a stage have alike is played once for all of them.
std::vector<TrialRecord> RunTrials(const std::vector<std::pair<SessionConfig, std::vector<Action>>>& _runs, int _jobs,
                                   std::int64_t* _played = nullptr);

/// Runs `_work(i)` for i in [0, _count) in child processes, `_jobs` at a time, and answers their texts in order
/// (empty for a child that died). Each child starts from this process's state as it is now.
std::vector<std::string> ParallelFor(int _count, int _jobs, const std::function<std::string(int)>& _work);

/// Candidates of a sweep: which actions are tried at which frames.
struct SweepSpec {
    int from = 0;  // first frame tried
    int to = 0;    // last frame tried
    int tapStep = 2;
    int swipeStep = 3;
    bool taps = true;
    bool swipes = true;
    /// Only try an action where the heroine's state lets it do something (a jump on the ground or in the air with
    /// a double jump left, a climb at a wall, a duck on the ground; before her first tap, only taps).
    bool byState = true;
    /// Actions every candidate run also does after its candidate (unchanged frames); a candidate too close to the
    /// first of them is not tried.
    std::vector<Action> followups;
    /// When set, the followups move with the candidate: by the candidate's distance from this frame (a player who
    /// presses one action late presses the ones after it late too).
    std::optional<int> followupsAnchor;
    /// Exact candidates to try instead of the stepped ones (frames in any order, within [from, to]).
    std::vector<Action> exact;
};

/// One run of the stage with `_prefix`, forked at every candidate frame of `_spec` into runs that add the
/// candidate (and the followups) and go on to their end: every candidate for the price of its own tail. The
/// children are games forked mid-run, so each is exactly the run a replay of its inputs would give.
std::vector<TrialRecord> RunSweep(const SessionConfig& _config, const std::vector<Action>& _prefix, const SweepSpec& _spec, int _jobs);

}  // namespace ozla::bot
