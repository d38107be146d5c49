#include "solver.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <queue>
#include <set>
#include <tuple>

namespace ozla::bot {

namespace {

using Clock = std::chrono::steady_clock;

struct Node {
    std::vector<Action> actions;
    TrialRecord rec;
    int phase = 0;  // 0: sweep near the failure, 1: sweep the earlier frames
    int stale = 0;  // actions at the end of the list that brought her no closer
};

// A branch that keeps adding actions without getting closer is a dead end with growing likelihood: it ranks as if
// it were this much farther away per such action, and is dropped after kMaxStale of them.
constexpr float kStalePenalty = 2.f;
constexpr int kMaxStale = 4;
constexpr float kPlaceCell = 0.75f;

// Lower is better: closest approach to the goal (in quarter units), then a longer life, then fewer actions.
std::tuple<int, int, int, int> Rank(const Node& _n) {
    return {static_cast<int>(std::floor((_n.rec.bestScore + kStalePenalty * static_cast<float>(_n.stale)) * 4.f)), _n.phase, -_n.rec.endFrame, static_cast<int>(_n.actions.size())};
}

// The second order: how near she came to the target's height. Routes that climb away from the target before
// coming back (up a wall, then across) look bad by distance alone; alternating with this order gives them a turn.
std::tuple<int, int, int, int> HeightRank(const Node& _n) {
    return {static_cast<int>(std::floor(_n.rec.bestHeightGap * 2.f)) + _n.stale, _n.phase, std::get<0>(Rank(_n)), -_n.rec.endFrame};
}

// Nodes waiting for their sweep, in both orders; a node taken through one order is gone from the other.
class Frontier {
public:
    void Push(Node _n) {
        const std::size_t i = m_nodes.size();
        m_byScore.push({Rank(_n), i});
        m_byHeight.push({HeightRank(_n), i});
        m_nodes.push_back(std::move(_n));
        m_taken.push_back(false);
    }
    bool Empty() {
        Skip(m_byScore);
        Skip(m_byHeight);
        return m_byScore.empty() && m_byHeight.empty();
    }
    /// The best node by distance, or by height when `_byHeight`; Empty() must be false.
    Node Pop(bool _byHeight) {
        Skip(m_byScore);
        Skip(m_byHeight);
        std::size_t i = 0;
        if ((_byHeight && !m_byHeight.empty()) || m_byScore.empty()) {
            i = m_byHeight.top().second;
            m_byHeight.pop();
        } else {
            i = m_byScore.top().second;
            m_byScore.pop();
        }
        m_taken[i] = true;
        return std::move(m_nodes[i]);
    }

private:
    template <class K>
    using Queue = std::priority_queue<std::pair<K, std::size_t>, std::vector<std::pair<K, std::size_t>>, std::greater<>>;
    template <class Q>
    void Skip(Q& _q) {
        while (!_q.empty() && m_taken[_q.top().second]) _q.pop();
    }
    std::vector<Node> m_nodes;
    std::vector<bool> m_taken;
    Queue<std::tuple<int, int, int, int>> m_byScore;
    Queue<std::tuple<int, int, int, int>> m_byHeight;
};

// Runs that end alike are one choice; the key says what "alike" is.
std::tuple<int, int, int, int, int> OutcomeKey(const TrialRecord& _r) {
    return {_r.outcome, _r.endFrame / 2, static_cast<int>(std::lround(_r.x * 5.f)), static_cast<int>(std::lround(_r.y * 5.f)), _r.featherTaken};
}

// Across the whole search, branches that fail in the same place, having come as close, are one branch: the first
// one found stands for them, so the frontier holds different routes rather than many timings of one.
std::tuple<int, int, int, int, int> PlaceKey(const TrialRecord& _r, std::size_t _actions) {
    return {_r.outcome * 1000 + static_cast<int>(_actions), static_cast<int>(std::floor(_r.x / kPlaceCell)),
            static_cast<int>(std::floor(_r.y / kPlaceCell)), _r.featherTaken, static_cast<int>(std::floor(_r.bestScore / kPlaceCell))};
}

std::vector<Action> With(const std::vector<Action>& _base, const Action& _a) {
    std::vector<Action> out = _base;
    out.push_back(_a);
    std::stable_sort(out.begin(), out.end(), [](const Action& _x, const Action& _y) { return _x.frame < _y.frame; });
    return out;
}

// Splits the swept records into runs of neighbouring frames (same action) that end alike and answers the middle
// record of each run: the choice with the most room on both sides.
std::vector<TrialRecord> Representatives(std::vector<TrialRecord> _records, int _maxGap) {
    std::sort(_records.begin(), _records.end(), [](const TrialRecord& _a, const TrialRecord& _b) {
        return _a.actionKind != _b.actionKind ? _a.actionKind < _b.actionKind : _a.actionFrame < _b.actionFrame;
    });
    std::vector<TrialRecord> out;
    std::size_t i = 0;
    while (i < _records.size()) {
        std::size_t j = i + 1;
        while (j < _records.size() && _records[j].actionKind == _records[i].actionKind &&
               _records[j].actionFrame - _records[j - 1].actionFrame <= _maxGap && OutcomeKey(_records[j]) == OutcomeKey(_records[i]))
            ++j;
        out.push_back(_records[i + (j - i - 1) / 2]);
        i = j;
    }
    return out;
}

// A route that loses her from the view is no route: the player could not see what she does.
bool Reaches(const TrialRecord& _r) { return _r.result() == Outcome::Goal && _r.outOfView == 0; }

}  // namespace

int Solution::taps() const {
    return static_cast<int>(std::count_if(actions.begin(), actions.end(), [](const Action& _a) { return _a.kind == ActionKind::Tap; }));
}

int Solution::swipes() const { return static_cast<int>(actions.size()) - taps(); }

int Solution::tightest() const {
    // The first tap only starts the run; a player who taps it too early simply taps again, so it does not count
    // while there is anything else.
    const std::size_t first = slack.size() > 1 ? 1 : 0;
    int best = -1;
    for (std::size_t i = first; i < slack.size(); ++i)
        if (best < 0 || slack[i].earlier + slack[i].later < slack[static_cast<std::size_t>(best)].earlier + slack[static_cast<std::size_t>(best)].later)
            best = static_cast<int>(i);
    return best;
}

ActionSlack MeasureSlackOf(const SessionConfig& _config, const std::vector<Action>& _actions, std::size_t _i, int _jobs, int* _runs) {
    const Action a = _actions[_i];
    const int prev = _i > 0 ? _actions[_i - 1].frame : -kMinActionGap;
    SweepSpec spec;
    spec.from = std::max({0, a.frame - kSlackCap, prev + kMinActionGap});
    spec.to = a.frame + kSlackCap;
    spec.followups.assign(_actions.begin() + static_cast<std::ptrdiff_t>(_i) + 1, _actions.end());
    for (int t = spec.from; t <= spec.to; ++t)
        if (t != a.frame) spec.exact.push_back({t, a.kind});
    const std::vector<Action> prefix(_actions.begin(), _actions.begin() + static_cast<std::ptrdiff_t>(_i));
    // A frame is in the window when the goal is still reached with the later actions where they were, or with
    // all of them moved along by as much (a late jump followed by a late double jump).
    std::set<int> good;
    for (const bool moveAlong : {false, true}) {
        if (moveAlong && spec.followups.empty()) break;
        if (moveAlong) spec.followupsAnchor = a.frame;
        const auto records = RunSweep(_config, prefix, spec, _jobs);
        if (_runs) *_runs += static_cast<int>(records.size());
        for (const auto& r : records)
            if (Reaches(r)) good.insert(r.actionFrame);
    }
    ActionSlack s{a, 0, 0};
    while (s.earlier < kSlackCap && good.count(a.frame - s.earlier - 1)) ++s.earlier;
    while (s.later < kSlackCap && good.count(a.frame + s.later + 1)) ++s.later;
    return s;
}

std::vector<ActionSlack> MeasureSlack(const SessionConfig& _config, const std::vector<Action>& _actions, int _jobs, int* _runs) {
    std::vector<ActionSlack> out;
    for (std::size_t i = 0; i < _actions.size(); ++i) out.push_back(MeasureSlackOf(_config, _actions, i, _jobs, _runs));
    return out;
}

engine::Replay Solution::ToReplay() const { return BuildReplay(actions, vertical, static_cast<std::uint32_t>(std::max(0, goalFrame) + kReplayTail)); }

Solution Solve(const SessionConfig& _config, const SolveOptions& _o) {
    const auto start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    Solution sol;
    auto finish = [&]() -> Solution& {
        sol.seconds = elapsed();
        return sol;
    };
    auto say = [&](const std::string& _s) {
        if (_o.log) std::fprintf(stderr, "  [%6.1fs] %s\n", elapsed(), _s.c_str());
    };

    Node root;
    root.rec = RunTrial(_config, {});
    ++sol.runs;
    sol.stageHasFeather = root.rec.hasFeather != 0;
    sol.vertical = root.rec.vertical != 0;
    if (root.rec.result() == Outcome::Error) {
        sol.why = "the stage cannot be set up";
        return finish();
    }
    say(std::string("without input: ") + OutcomeName(root.rec.result()) + " at frame " + std::to_string(root.rec.endFrame) + ", ready at " +
        std::to_string(root.rec.readyFrame) + ", at (" + std::to_string(root.rec.x) + ", " + std::to_string(root.rec.y) + ")");
    if (_config.goal == Goal::Feather && !root.rec.hasFeather) {
        sol.why = "the stage has no feather";
        return finish();
    }
    if (root.rec.readyFrame < 0) {
        sol.why = "the heroine never stood ready for her first tap";
        return finish();
    }

    std::vector<std::vector<Action>> founds;
    double firstFoundAt = 0;
    Node closest = root;
    bool budgetSpent = false;

    // Two passes: a quick one that keeps one branch per place of failure, then, when that runs dry, a patient one
    // that tries every frame and keeps every distinct ending.
    for (int pass = 0; pass < 2 && founds.empty() && !budgetSpent; ++pass) {
        const bool coarse = pass == 0;
        const int maxStale = coarse ? kMaxStale : 2 * kMaxStale;
        const int tapStep = coarse ? 2 : 1, swipeStep = coarse ? 3 : 2;
        Frontier open;
        int pops = 0;
        std::set<std::tuple<int, int, int, int, int>> seen;

        auto expand = [&](const Node& _n, SweepSpec _spec) -> bool {
            _spec.tapStep = tapStep;
            _spec.swipeStep = swipeStep;
            const auto records = RunSweep(_config, _n.actions, _spec, _o.jobs);
            ++sol.expansions;
            sol.runs += static_cast<int>(records.size());
            std::vector<TrialRecord> goals;
            for (const auto& r : records)
                if (Reaches(r)) goals.push_back(r);
            if (!goals.empty()) {
                // The widest run of winning frames, and its middle.
                const auto reps = Representatives(goals, swipeStep);
                std::size_t bestLen = 0;
                TrialRecord pick = reps.front();
                for (const auto& r : reps) {
                    std::size_t len = 0;
                    for (const auto& g : goals)
                        if (g.actionKind == r.actionKind && OutcomeKey(g) == OutcomeKey(r)) ++len;
                    if (len > bestLen) {
                        bestLen = len;
                        pick = r;
                    }
                }
                if (founds.empty()) firstFoundAt = elapsed();
                founds.push_back(With(_n.actions, Action{pick.actionFrame, static_cast<ActionKind>(pick.actionKind)}));
                return static_cast<int>(founds.size()) >= _o.routes;
            }
            int pushed = 0;
            for (const auto& r : Representatives(records, swipeStep)) {
                if (r.result() == Outcome::Error) continue;
                if (OutcomeKey(r) == OutcomeKey(_n.rec)) continue;  // the action changed nothing
                if (!seen.insert(coarse ? PlaceKey(r, _n.actions.size() + 1) : OutcomeKey(r)).second) continue;
                if (r.bestScore < closest.rec.bestScore) {
                    closest.actions = With(_n.actions, Action{r.actionFrame, static_cast<ActionKind>(r.actionKind)});
                    closest.rec = r;
                }
                Node c;
                c.actions = With(_n.actions, Action{r.actionFrame, static_cast<ActionKind>(r.actionKind)});
                c.rec = r;
                c.stale = r.bestScore < _n.rec.bestScore - 0.1f ? 0 : _n.stale + 1;
                if (c.stale > maxStale) continue;
                open.Push(std::move(c));
                ++pushed;
            }
            say("pass " + std::to_string(pass + 1) + ": swept " + std::to_string(records.size()) + " runs after " + std::to_string(_n.actions.size()) +
                " actions (best " + std::to_string(_n.rec.bestScore) + ", ends " + OutcomeName(_n.rec.result()) + " at " +
                std::to_string(_n.rec.endFrame) + "): " + std::to_string(pushed) + " new");
            return false;
        };

        // The first tap only starts her run: try it in the first half second she stands ready.
        SweepSpec first;
        first.from = root.rec.readyFrame;
        first.to = root.rec.readyFrame + 30;
        first.swipes = false;
        bool done = expand(root, first);
        while (!done && !open.Empty()) {
            if (!founds.empty() && elapsed() > firstFoundAt + _o.moreRoutesSeconds) break;
            if (sol.expansions >= _o.maxExpansions || elapsed() > _o.maxSeconds) {
                budgetSpent = founds.empty();
                break;
            }
            Node n = open.Pop(pops++ % 2 == 1);
            const int last = n.actions.empty() ? root.rec.readyFrame : n.actions.back().frame;
            const int end = n.rec.endFrame - 1;
            const int nearFrom = std::max(last + kMinActionGap, end - _o.window);
            SweepSpec spec;
            if (n.phase == 0) {
                spec.from = nearFrom;
                spec.to = end;
            } else {
                spec.from = last + kMinActionGap;
                spec.to = nearFrom - 1;
            }
            if (spec.from <= spec.to) done = expand(n, spec);
            if (!done && n.phase == 0 && nearFrom > last + kMinActionGap) {
                n.phase = 1;
                open.Push(std::move(n));
            }
        }
    }
    if (founds.empty()) {
        std::string attempt;
        for (const auto& a : closest.actions) attempt += std::string(" ") + ActionName(a.kind) + "@" + std::to_string(a.frame);
        say("closest attempt (" + std::to_string(closest.rec.bestScore) + " from the goal at frame " + std::to_string(closest.rec.bestFrame) +
            ", " + OutcomeName(closest.rec.result()) + " at " + std::to_string(closest.rec.endFrame) + "):" + attempt);
        sol.why = budgetSpent ? "search budget spent (" + std::to_string(sol.expansions) + " sweeps, " + std::to_string(sol.runs) + " runs)"
                              : "every branch failed (" + std::to_string(sol.runs) + " runs)";
        return finish();
    }
    say("found " + std::to_string(founds.size()) + " route(s)");

    // Each route made as roomy as it goes: fewer actions, each in the middle of its window; the widest is kept.
    auto polish = [&](std::vector<Action> found) {
        // Fewer actions: drop each one that the goal does not need.
        if (found.size() <= 40) {
            for (int i = static_cast<int>(found.size()) - 1; i >= 0; --i) {
                std::vector<Action> without = found;
                without.erase(without.begin() + i);
                ++sol.runs;
                if (Reaches(RunTrial(_config, without))) found = std::move(without);
            }
        }
        // More room: each action to the middle of its window, keeping what still reaches the goal.
        for (std::size_t i = 0; i < found.size(); ++i) {
            const ActionSlack s = MeasureSlackOf(_config, found, i, _o.jobs, &sol.runs);
            const int shift = (s.later - s.earlier) / 2;
            if (shift == 0) continue;
            std::vector<Action> moved = found;
            moved[i].frame += shift;
            // Keep the actions in order: a move past a neighbour is a different route.
            if ((i > 0 && moved[i].frame <= moved[i - 1].frame) || (i + 1 < moved.size() && moved[i].frame >= moved[i + 1].frame)) continue;
            ++sol.runs;
            if (Reaches(RunTrial(_config, moved))) found = std::move(moved);
        }
        Solution polished;
        polished.actions = found;
        polished.slack = MeasureSlack(_config, found, _o.jobs, &sol.runs);
        return polished;
    };
    auto roomOf = [](const Solution& _s) {
        const int t = _s.tightest();
        return t < 0 ? 1 << 20 : _s.slack[static_cast<std::size_t>(t)].earlier + _s.slack[static_cast<std::size_t>(t)].later;
    };
    Solution best;
    int bestRoom = -1;
    for (const auto& route : founds) {
        Solution p = polish(route);
        const int room = roomOf(p);
        if (room > bestRoom) {
            bestRoom = room;
            best = std::move(p);
        }
    }
    std::vector<Action> found = best.actions;
    sol.actions = found;
    sol.slack = best.slack;

    const TrialRecord check = RunTrial(_config, found);
    ++sol.runs;
    if (!Reaches(check)) {
        sol.why = "the found inputs do not reach the goal when run again";
        return finish();
    }
    sol.goalFrame = check.exitFrame;
    // The answer is what the replay file plays, through the input system's own playback.
    char path[] = "/tmp/ozla-bot-replay-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        sol.why = "cannot write a temporary replay";
        return finish();
    }
    close(fd);
    const bool saved = sol.ToReplay().Save(path);
    SessionConfig play = _config;
    play.replayFile = path;
    const TrialRecord played = saved ? RunTrial(play, {}) : TrialRecord{};
    ++sol.runs;
    unlink(path);
    if (!Reaches(played) || played.exitFrame != sol.goalFrame) {
        sol.why = "the replay of the found inputs does not reach the goal as the injected run did";
        return finish();
    }
    sol.solved = true;
    return finish();
}

}  // namespace ozla::bot
