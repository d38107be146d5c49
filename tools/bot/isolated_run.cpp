#include "isolated_run.hpp"

#include "run_heap.hpp"
#include "engine/core/block_pool.hpp"
#include "shared_warmup.hpp"

#include <malloc.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>

namespace ozla::bot {

namespace {

void WriteAll(int _fd, const void* _data, std::size_t _size) {
    const char* p = static_cast<const char*>(_data);
    while (_size > 0) {
        const ssize_t n = write(_fd, p, _size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        _size -= static_cast<std::size_t>(n);
    }
}

std::vector<char> ReadAll(int _fd) {
    std::vector<char> out;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(_fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

TrialRecord RecordOf(const StageSession& _s, int _candidate, const Action* _action) {
    TrialRecord r;
    r.candidate = _candidate;
    if (_action) {
        r.actionFrame = _action->frame;
        r.actionKind = static_cast<std::int32_t>(_action->kind);
    }
    r.outcome = static_cast<std::int32_t>(_s.outcome());
    r.endFrame = _s.frame();
    r.exitFrame = _s.exitFrame();
    r.readyFrame = _s.readyFrame();
    r.bestFrame = _s.bestFrame();
    r.bestScore = _s.bestScore();
    r.bestHeightGap = _s.bestHeightGap();
    r.x = _s.probe().position.x;
    r.y = _s.probe().position.y;
    r.featherTaken = _s.featherTaken() ? 1 : 0;
    r.hasFeather = _s.stageHasFeather() ? 1 : 0;
    r.vertical = _s.vertical() ? 1 : 0;
    r.outOfView = _s.viewWatch().frames();
    r.firstOutOfView = _s.viewWatch().first();
    r.lastOutOfView = _s.viewWatch().last();
    return r;
}

void PrepareFork() {
    std::fflush(stdout);
    std::fflush(stderr);
    std::signal(SIGPIPE, SIG_IGN);
}

// fork() for a run: the child allocates from a heap of its own (and leaves the engine's pooled free blocks to
// the parent), so it copies no page of its parent's only to allocate in it.
pid_t ForkRun() {
    PrepareFork();
    const pid_t pid = fork();
    if (pid == 0) {
        RunHeap::StartHere();
        engine::BlockPool::ForgetFreeBlocks();
    }
    return pid;
}

// One whole run in this process, which must be a fresh fork and leaves with _exit afterwards (the session is
// never destroyed). Answers the session so the caller can read its trace.
StageSession* RunHere(const SessionConfig& _config, const std::vector<Action>& _actions, bool _trace, TrialRecord& _record) {
    auto* s = new StageSession();
    std::string error;
    if (s->Open(_config, error)) {
        s->KeepTrace(_trace);
        std::vector<Action> sorted = _actions;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Action& _a, const Action& _b) { return _a.frame < _b.frame; });
        for (const Action& a : sorted) s->Schedule(a);
        s->RunToEnd();
        _record = RecordOf(*s, -1, nullptr);
    } else {
        std::fprintf(stderr, "ozla-bot: %s\n", error.c_str());
    }
    return s;
}

// The child side of a plain run: writes the record, then the trace, and leaves without destructors.
[[noreturn]] void TrialChild(int _fd, const SessionConfig& _config, const std::vector<Action>& _actions, bool _trace) {
    TrialRecord r;
    {
        StageSession* s = RunHere(_config, _actions, _trace, r);
        WriteAll(_fd, &r, sizeof r);
        if (_trace) {
            const auto& t = s->trace();
            const std::uint64_t n = t.size();
            WriteAll(_fd, &n, sizeof n);
            if (n) WriteAll(_fd, t.data(), n * sizeof(glm::vec2));
        }
        s->RemoveDataFolders();
    }
    _exit(0);
}

bool CandidateAllowed(const HeroineProbe& _p, ActionKind _kind, bool _byState) {
    if (!_byState) return true;
    if (!_p.present || _p.dying) return false;
    if (!_p.active) return _kind == ActionKind::Tap && _p.grounded;
    switch (_kind) {
        case ActionKind::Tap: return _p.grounded || _p.canClimb || _p.doubleJumpLeft;
        case ActionKind::SwipeUp: return _p.blocked;
        case ActionKind::SwipeDown: return _p.canDuck;
    }
    return false;
}

}  // namespace

TrialRecord RunTrial(const SessionConfig& _config, const std::vector<Action>& _actions, std::vector<glm::vec2>* _trace) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = ForkRun();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (pid == 0) {
        close(fds[0]);
        TrialChild(fds[1], _config, _actions, _trace != nullptr);
    }
    close(fds[1]);
    const std::vector<char> data = ReadAll(fds[0]);
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    TrialRecord r;
    if (data.size() < sizeof r) return r;
    std::memcpy(&r, data.data(), sizeof r);
    if (_trace) {
        _trace->clear();
        std::uint64_t n = 0;
        if (data.size() >= sizeof r + sizeof n) {
            std::memcpy(&n, data.data() + sizeof r, sizeof n);
            const std::size_t bytes = data.size() - sizeof r - sizeof n;
            n = std::min<std::uint64_t>(n, bytes / sizeof(glm::vec2));
            _trace->resize(n);
            if (n) std::memcpy(_trace->data(), data.data() + sizeof r + sizeof n, n * sizeof(glm::vec2));
        }
    }
    return r;
}

std::vector<std::string> ParallelFor(int _count, int _jobs, const std::function<std::string(int)>& _work) {
    std::vector<std::string> out(static_cast<std::size_t>(std::max(0, _count)));
    struct Running {
        pid_t pid;
        int fd;
        int index;
    };
    std::vector<Running> running;
    int next = 0;
    const std::size_t jobs = static_cast<std::size_t>(std::max(1, _jobs));
    // A child's text may exceed the pipe buffer, so every pipe is drained while children run.
    while (next < _count || !running.empty()) {
        while (next < _count && running.size() < jobs) {
            int fds[2];
            if (pipe(fds) != 0) {
                ++next;
                continue;
            }
            const pid_t pid = ForkRun();
            if (pid == 0) {
                close(fds[0]);
                for (const Running& r : running) close(r.fd);
                const std::string text = _work(next);
                WriteAll(fds[1], text.data(), text.size());
                _exit(0);
            }
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                ++next;
                continue;
            }
            running.push_back({pid, fds[0], next++});
        }
        if (running.empty()) break;
        std::vector<pollfd> polls;
        for (const Running& r : running) polls.push_back({r.fd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = polls.size(); i-- > 0;) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[65536];
            const ssize_t n = read(running[i].fd, buf, sizeof buf);
            if (n > 0) {
                out[static_cast<std::size_t>(running[i].index)].append(buf, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            close(running[i].fd);
            while (waitpid(running[i].pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return out;
}

namespace {

std::vector<TrialRecord> RecordsOf(const std::vector<std::string>& _texts, std::size_t _count) {
    std::vector<TrialRecord> out(_count);
    for (std::size_t i = 0; i < _texts.size() && i < _count; ++i)
        if (_texts[i].size() == sizeof(TrialRecord)) std::memcpy(&out[i], _texts[i].data(), sizeof(TrialRecord));
    return out;
}

// Every run set up from nothing in a fork of the bot.
std::vector<TrialRecord> RunTrialsEachFromScratch(const std::vector<std::pair<SessionConfig, std::vector<Action>>>& _runs, int _jobs) {
    // Each worker is already a fresh fork of this process: the run happens right there, with no second fork.
    const auto texts = ParallelFor(static_cast<int>(_runs.size()), _jobs, [&](int _i) {
        TrialRecord r;
        StageSession* s = RunHere(_runs[static_cast<std::size_t>(_i)].first, _runs[static_cast<std::size_t>(_i)].second, false, r);
        s->RemoveDataFolders();
        return std::string(reinterpret_cast<const char*>(&r), sizeof r);
    });
    return RecordsOf(texts, _runs.size());
}

// A record a stage's process could not make (it died): the run is made again from scratch.
constexpr std::int32_t kRedo = -2;

// What several runs of a stage have alike, played once for all of them: their frames up to the first input in
// which they differ (the whole run when their input is the same), whatever their goals.
struct Lead {
    int frames = 0;                      // 0: nothing to share
    std::optional<engine::Replay> input;  // played from the first frame; none when no run has a replay
};

bool SameLimits(const RunLimits& _a, const RunLimits& _b) {
    return _a.maxFrames == _b.maxFrames && _a.stallFrames == _b.stallFrames && _a.idleFrames == _b.idleFrames &&
           _a.afterPlaybackFrames == _b.afterPlaybackFrames;
}

Lead SharedLead(const std::vector<std::pair<SessionConfig, std::vector<Action>>>& _runs, const std::vector<std::size_t>& _group) {
    if (_group.size() < 2) return {};
    std::vector<engine::Replay> replays;
    int firstAction = std::numeric_limits<int>::max();
    for (std::size_t i : _group) {
        const auto& [config, actions] = _runs[i];
        if (!SameLimits(config.limits, _runs[_group.front()].first.limits)) return {};
        for (const Action& a : actions) firstAction = std::min(firstAction, a.frame);
        if (config.replayFile.empty()) {
            if (actions.empty()) return {};  // no input to wait for
            continue;
        }
        auto replay = engine::Replay::Load(config.replayFile);
        if (!replay || (!replays.empty() && (replay->screenWidth() != replays.front().screenWidth() ||
                                             replay->screenHeight() != replays.front().screenHeight())))
            return {};
        replays.push_back(std::move(*replay));
    }
    Lead lead;
    if (replays.empty()) {
        // Injected actions only: without a playback an idle run would time out, which a run waiting for its
        // first action does not.
        lead.frames = std::min(firstAction, _runs[_group.front()].first.limits.idleFrames - 1);
        return lead;
    }
    const engine::Replay& first = replays.front();
    const bool allSame = firstAction == std::numeric_limits<int>::max() &&
                         std::all_of(replays.begin(), replays.end(), [&](const engine::Replay& _r) {
                             return _r.events() == first.events() && _r.frameCount() == first.frameCount();
                         });
    if (allSame) {
        lead.frames = std::numeric_limits<int>::max();
        lead.input = first;
        return lead;
    }
    // The events all replays start with (none when a run also has injected actions), and the first frame in
    // which one of them does something else.
    std::size_t common = 0;
    while (firstAction == std::numeric_limits<int>::max() && common < first.events().size() &&
           std::all_of(replays.begin(), replays.end(), [&](const engine::Replay& _r) {
               return common < _r.events().size() && _r.events()[common] == first.events()[common];
           }))
        ++common;
    std::int64_t until = firstAction;
    for (const engine::Replay& r : replays) {
        until = std::min<std::int64_t>(until, r.frameCount());
        if (common < r.events().size()) until = std::min<std::int64_t>(until, r.events()[common].frame);
    }
    lead.frames = static_cast<int>(until);
    engine::Replay input;
    input.SetScreenSize(first.screenWidth(), first.screenHeight());
    for (std::size_t k = 0; k < common && static_cast<std::int64_t>(first.events()[k].frame) < until; ++k) input.Add(first.events()[k].frame, first.events()[k].event);
    // One frame past the lead, so its playback is still on when the runs take over.
    input.SetEndFrame(static_cast<std::uint32_t>(until) + 1);
    lead.input = std::move(input);
    return lead;
}

// One base process creates the engine (and the catalogue scene) once; every run is forked from it and only
// loads its own stage. Empty when the base could not be made; records marked kRedo were not made.
std::optional<std::vector<TrialRecord>> RunTrialsFromBase(const std::vector<std::pair<SessionConfig, std::vector<Action>>>& _runs, int _jobs,
                                                          std::int64_t& _played) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t pid = ForkRun();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        // Every page this process holds is copied into each stage's process at its fork (and unmapped at its
        // end) unless it sits in a huge page: the C heap it inherited gives back what is free, and what the runs
        // share is loaded here, where it lands in this process's own heap of huge pages.
        malloc_trim(0);
        WarmSharedState(_runs.front().first);
        auto* base = new StageSession();  // left to _exit
        std::string error;
        if (!base->OpenEngine(_runs.front().first, error)) {
            std::fprintf(stderr, "ozla-bot: %s\n", error.c_str());
            base->RemoveDataFolders();
            _exit(1);
        }
        base->PreloadTemplates();
        // Runs of one stage share its load too: the stage's process forks each run but its last one, which it
        // plays itself, one after another.
        std::vector<std::vector<std::size_t>> groups;
        for (std::size_t i = 0; i < _runs.size(); ++i) {
            const SessionConfig& c = _runs[i].first;
            auto same = [&](const std::vector<std::size_t>& _g) {
                const SessionConfig& g = _runs[_g.front()].first;
                return g.world == c.world && g.stage == c.stage && g.scene == c.scene;
            };
            if (auto it = std::find_if(groups.begin(), groups.end(), same); it != groups.end()) it->push_back(i);
            else groups.push_back({i});
        }
        // A forked run takes a (memory) data folder of its own; the stage's process keeps the one it loaded with.
        auto play = [&](std::size_t _run, bool _forked) {
            TrialRecord r;
            std::string why;
            base->SetRun(_runs[_run].first);
            if (_forked) base->UseMemoryDataFolder();
            if (base->StartReplay(why)) {
                std::vector<Action> sorted = _runs[_run].second;
                std::stable_sort(sorted.begin(), sorted.end(), [](const Action& _a, const Action& _b) { return _a.frame < _b.frame; });
                for (const Action& a : sorted) base->Schedule(a);
                base->RunToEnd();
                r = RecordOf(*base, -1, nullptr);
            } else {
                std::fprintf(stderr, "ozla-bot: %s\n", why.c_str());
            }
            base->RemoveDataFolders();
            return r;
        };
        // A stage's answer: its records, then the frames it really played (shared ones once).
        auto answer = [](const std::vector<TrialRecord>& _records, std::int64_t _played) {
            std::string text(reinterpret_cast<const char*>(_records.data()), _records.size() * sizeof(TrialRecord));
            text.append(reinterpret_cast<const char*>(&_played), sizeof _played);
            return text;
        };
        // From here this process only keeps the books: in a heap of their own, so the pages every stage's
        // process is forked from are never written again and stay huge pages.
        RunHeap::StartHere();
        const auto texts = ParallelFor(static_cast<int>(groups.size()), _jobs, [&](int _g) {
            const std::vector<std::size_t>& group = groups[static_cast<std::size_t>(_g)];
            std::vector<TrialRecord> records(group.size());
            std::int64_t played = 0;
            std::string why;
            // The runs' files (save, best runs, statistics) are read by nobody: they stay in memory.
            base->UseMemoryDataFolder();
            if (!base->LoadStage(_runs[group.front()].first, why)) {
                std::fprintf(stderr, "ozla-bot: %s\n", why.c_str());
            } else {
                // What the runs have alike is played once, for all of them.
                base->SetRun(_runs[group.front()].first);
                const Lead lead = SharedLead(_runs, group);
                if (lead.frames > 0) base->PlayLead(lead.input ? &*lead.input : nullptr, lead.frames);
                const int shared = base->frame();
                played = shared;
                if (base->finished()) {
                    // Every run ended there alike: each reads its own goal from the one ending.
                    for (std::size_t k = 0; k < group.size(); ++k) {
                        base->SetRun(_runs[group[k]].first);
                        records[k] = RecordOf(*base, -1, nullptr);
                    }
                    base->RemoveDataFolders();
                    return answer(records, played);
                }
                for (std::size_t k = 0; k + 1 < group.size(); ++k) {
                    int p[2];
                    if (pipe(p) != 0) continue;
                    const pid_t child = ForkRun();
                    if (child == 0) {
                        close(p[0]);
                        const TrialRecord r = play(group[k], true);
                        WriteAll(p[1], &r, sizeof r);
                        _exit(0);
                    }
                    close(p[1]);
                    const std::vector<char> got = child > 0 ? ReadAll(p[0]) : std::vector<char>{};
                    close(p[0]);
                    if (child > 0)
                        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
                        }
                    if (got.size() == sizeof(TrialRecord)) std::memcpy(&records[k], got.data(), sizeof(TrialRecord));
                }
                records.back() = play(group.back(), false);
                for (const TrialRecord& r : records)
                    if (r.result() != Outcome::Error) played += r.endFrame - shared;
            }
            base->RemoveDataFolders();
            return answer(records, played);
        });
        std::vector<TrialRecord> all(_runs.size());
        std::int64_t played = 0;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const std::size_t bytes = groups[g].size() * sizeof(TrialRecord);
            const bool whole = texts[g].size() == bytes + sizeof(std::int64_t);
            for (std::size_t k = 0; k < groups[g].size(); ++k) {
                if (whole) std::memcpy(&all[groups[g][k]], texts[g].data() + k * sizeof(TrialRecord), sizeof(TrialRecord));
                else all[groups[g][k]].candidate = kRedo;
            }
            std::int64_t p = 0;
            if (whole) std::memcpy(&p, texts[g].data() + bytes, sizeof p);
            played += p;
        }
        WriteAll(fds[1], all.data(), all.size() * sizeof(TrialRecord));
        WriteAll(fds[1], &played, sizeof played);
        base->RemoveDataFolders();
        _exit(0);
    }
    close(fds[1]);
    const std::vector<char> data = ReadAll(fds[0]);
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const std::size_t bytes = _runs.size() * sizeof(TrialRecord);
    if (data.size() != bytes + sizeof(std::int64_t)) return std::nullopt;
    std::vector<TrialRecord> out(_runs.size());
    std::memcpy(out.data(), data.data(), bytes);
    std::memcpy(&_played, data.data() + bytes, sizeof _played);
    return out;
}

}  // namespace

std::vector<TrialRecord> RunTrials(const std::vector<std::pair<SessionConfig, std::vector<Action>>>& _runs, int _jobs, std::int64_t* _played) {
    if (_played) *_played = 0;
    if (_runs.empty()) return {};
    auto count = [&](const std::vector<TrialRecord>& _records) {
        if (_played)
            for (const TrialRecord& r : _records) *_played += r.endFrame;
    };
    const SessionConfig& first = _runs.front().first;
    const bool alike = std::all_of(_runs.begin(), _runs.end(), [&](const auto& _r) {
        return _r.first.assetsDir == first.assetsDir && (_r.first.world >= 0) == (first.world >= 0) && _r.first.verbose == first.verbose &&
               _r.first.touchUi == first.touchUi;
    });
    // Runs of one asset folder start alike up to their stage; a base that failed changes nothing but speed.
    std::int64_t played = 0;
    if (alike && _runs.size() > 1)
        if (auto shared = RunTrialsFromBase(_runs, _jobs, played)) {
            if (_played) *_played = played;
            std::vector<std::size_t> redo;
            std::vector<std::pair<SessionConfig, std::vector<Action>>> again;
            for (std::size_t i = 0; i < shared->size(); ++i)
                if ((*shared)[i].candidate == kRedo) {
                    redo.push_back(i);
                    again.push_back(_runs[i]);
                }
            const auto fresh = RunTrialsEachFromScratch(again, _jobs);
            count(fresh);
            for (std::size_t k = 0; k < redo.size(); ++k) (*shared)[redo[k]] = fresh[k];
            return std::move(*shared);
        }
    auto records = RunTrialsEachFromScratch(_runs, _jobs);
    count(records);
    return records;
}

std::vector<TrialRecord> RunSweep(const SessionConfig& _config, const std::vector<Action>& _prefix, const SweepSpec& _spec, int _jobs) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = ForkRun();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (pid == 0) {
        close(fds[0]);
        auto* s = new StageSession();  // left to _exit
        std::string error;
        if (!s->Open(_config, error)) _exit(1);
        std::vector<Action> prefix = _prefix;
        std::stable_sort(prefix.begin(), prefix.end(), [](const Action& _a, const Action& _b) { return _a.frame < _b.frame; });
        for (const Action& a : prefix) s->Schedule(a);
        const int jobs = std::max(1, _jobs);
        int running = 0;
        int index = 0;
        auto spawn = [&](const Action& _candidate) {
            const int me = index++;
            if (running >= jobs) {
                while (waitpid(-1, nullptr, 0) < 0 && errno == EINTR) {
                }
                --running;
            }
            const pid_t child = ForkRun();
            if (child == 0) {
                s->UseFreshDataFolder();
                s->Schedule(_candidate);
                const int shift = _spec.followupsAnchor ? _candidate.frame - *_spec.followupsAnchor : 0;
                for (Action f : _spec.followups) {
                    f.frame += shift;
                    s->Schedule(f);
                }
                s->RunToEnd();
                const TrialRecord r = RecordOf(*s, me, &_candidate);
                WriteAll(fds[1], &r, sizeof r);
                s->RemoveDataFolders();
                _exit(0);
            }
            if (child > 0) ++running;
        };
        const int firstFollowup = _spec.followups.empty() ? 1 << 30 : _spec.followups.front().frame;
        while (!s->finished() && s->frame() <= _spec.to) {
            const int t = s->frame();
            if (t >= _spec.from) {
                if (!_spec.exact.empty()) {
                    for (const Action& a : _spec.exact)
                        if (a.frame == t && (_spec.followupsAnchor || firstFollowup - t >= kMinActionGap)) spawn(a);
                } else {
                    const int rel = t - _spec.from;
                    const ActionKind kinds[] = {ActionKind::Tap, ActionKind::SwipeUp, ActionKind::SwipeDown};
                    for (ActionKind k : kinds) {
                        if (k == ActionKind::Tap ? !_spec.taps : !_spec.swipes) continue;
                        const int step = std::max(1, k == ActionKind::Tap ? _spec.tapStep : _spec.swipeStep);
                        if (rel % step != 0) continue;
                        if (firstFollowup - t < kMinActionGap) continue;
                        if (!CandidateAllowed(s->probe(), k, _spec.byState)) continue;
                        spawn(Action{t, k});
                    }
                }
            }
            s->Step();
        }
        while (running > 0) {
            if (waitpid(-1, nullptr, 0) < 0 && errno != EINTR) break;
            --running;
        }
        s->RemoveDataFolders();
        _exit(0);
    }
    close(fds[1]);
    const std::vector<char> data = ReadAll(fds[0]);
    close(fds[0]);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    std::vector<TrialRecord> out(data.size() / sizeof(TrialRecord));
    if (!out.empty()) std::memcpy(out.data(), data.data(), out.size() * sizeof(TrialRecord));
    std::sort(out.begin(), out.end(), [](const TrialRecord& _a, const TrialRecord& _b) { return _a.candidate < _b.candidate; });
    return out;
}

}  // namespace ozla::bot
