#include "isolated_run.hpp"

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
    return r;
}

void PrepareFork() {
    std::fflush(stdout);
    std::fflush(stderr);
    std::signal(SIGPIPE, SIG_IGN);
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
    PrepareFork();
    const pid_t pid = fork();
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
            PrepareFork();
            const pid_t pid = fork();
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

// A record the shared set-up could not make: the run is made again from scratch.
constexpr std::int32_t kRedo = -2;

// The frames every run of a stage has alike: those before the first input of any of them (0 when a run has no
// input to wait for, or there is only one run).
int SharedLead(const std::vector<std::pair<SessionConfig, std::vector<Action>>>& _runs, const std::vector<std::size_t>& _group) {
    if (_group.size() < 2) return 0;
    int lead = std::numeric_limits<int>::max();
    for (std::size_t i : _group) {
        const auto& [config, actions] = _runs[i];
        int first = std::numeric_limits<int>::max();
        for (const Action& a : actions) first = std::min(first, a.frame);
        if (!config.replayFile.empty()) {
            const auto replay = engine::Replay::Load(config.replayFile);
            if (!replay || replay->events().empty()) return 0;
            first = std::min<std::int64_t>(first, replay->events().front().frame);
        }
        if (first == std::numeric_limits<int>::max()) return 0;
        // Before her first input she cannot stall, but an idle run would time out without a replay's playback.
        lead = std::min({lead, first, config.limits.idleFrames - 1, config.limits.maxFrames - 1});
    }
    return std::max(0, lead);
}

// One base process creates the engine (and the catalogue scene) once; every run is forked from it and only
// loads its own stage. Empty when the base could not be made; records marked kRedo were not made.
std::optional<std::vector<TrialRecord>> RunTrialsFromBase(const std::vector<std::pair<SessionConfig, std::vector<Action>>>& _runs, int _jobs) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    PrepareFork();
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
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
        // A forked run takes a data folder of its own; the stage's process keeps the one it loaded with.
        auto play = [&](std::size_t _run, bool _forked) {
            TrialRecord r;
            std::string why;
            base->SetRun(_runs[_run].first);
            if (_forked && !base->UseFreshDataFolder()) {
                std::fprintf(stderr, "ozla-bot: cannot make a temporary data folder\n");
            } else if (base->StartReplay(why)) {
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
        const auto texts = ParallelFor(static_cast<int>(groups.size()), _jobs, [&](int _g) {
            const std::vector<std::size_t>& group = groups[static_cast<std::size_t>(_g)];
            std::vector<TrialRecord> records(group.size());
            std::string why;
            if (!base->UseFreshDataFolder() || !base->LoadStage(_runs[group.front()].first, why)) {
                std::fprintf(stderr, "ozla-bot: %s\n", why.empty() ? "cannot make a temporary data folder" : why.c_str());
            } else {
                // The frames before anyone's first input are played once, for all of them: a run that ends in
                // them (none is known) leaves the stage's runs to be made from scratch.
                base->SetRun(_runs[group.front()].first);
                base->PlayLead(SharedLead(_runs, group));
                if (base->finished()) {
                    base->RemoveDataFolders();
                    return std::string();
                }
                for (std::size_t k = 0; k + 1 < group.size(); ++k) {
                    int p[2];
                    if (pipe(p) != 0) continue;
                    PrepareFork();
                    const pid_t child = fork();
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
            }
            base->RemoveDataFolders();
            return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(TrialRecord));
        });
        std::vector<TrialRecord> all(_runs.size());
        for (std::size_t g = 0; g < groups.size(); ++g)
            for (std::size_t k = 0; k < groups[g].size(); ++k) {
                if (texts[g].size() == groups[g].size() * sizeof(TrialRecord))
                    std::memcpy(&all[groups[g][k]], texts[g].data() + k * sizeof(TrialRecord), sizeof(TrialRecord));
                else
                    all[groups[g][k]].candidate = kRedo;  // the stage's process gave up or died
            }
        WriteAll(fds[1], all.data(), all.size() * sizeof(TrialRecord));
        base->RemoveDataFolders();
        _exit(0);
    }
    close(fds[1]);
    const std::vector<char> data = ReadAll(fds[0]);
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (data.size() != _runs.size() * sizeof(TrialRecord)) return std::nullopt;
    std::vector<TrialRecord> out(_runs.size());
    std::memcpy(out.data(), data.data(), data.size());
    return out;
}

}  // namespace

std::vector<TrialRecord> RunTrials(const std::vector<std::pair<SessionConfig, std::vector<Action>>>& _runs, int _jobs) {
    if (_runs.empty()) return {};
    const SessionConfig& first = _runs.front().first;
    const bool alike = std::all_of(_runs.begin(), _runs.end(), [&](const auto& _r) {
        return _r.first.assetsDir == first.assetsDir && (_r.first.world >= 0) == (first.world >= 0) && _r.first.verbose == first.verbose &&
               _r.first.touchUi == first.touchUi;
    });
    // Runs of one asset folder start alike up to their stage; a base that failed changes nothing but speed.
    if (alike && _runs.size() > 1)
        if (auto shared = RunTrialsFromBase(_runs, _jobs)) {
            std::vector<std::size_t> redo;
            std::vector<std::pair<SessionConfig, std::vector<Action>>> again;
            for (std::size_t i = 0; i < shared->size(); ++i)
                if ((*shared)[i].candidate == kRedo) {
                    redo.push_back(i);
                    again.push_back(_runs[i]);
                }
            const auto fresh = RunTrialsEachFromScratch(again, _jobs);
            for (std::size_t k = 0; k < redo.size(); ++k) (*shared)[redo[k]] = fresh[k];
            return std::move(*shared);
        }
    return RunTrialsEachFromScratch(_runs, _jobs);
}

std::vector<TrialRecord> RunSweep(const SessionConfig& _config, const std::vector<Action>& _prefix, const SweepSpec& _spec, int _jobs) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    PrepareFork();
    const pid_t pid = fork();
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
            const pid_t child = fork();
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
