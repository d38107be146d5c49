/*
 * Runs a bot that finds, stores and checks input sequences carrying a stage to its exit or
 * feather. ParseBotOptions turns the arguments into one BotOptions value, and RunBot picks the
 * mode from it. SolveOne, Verify and Remeasure then run trials or searches on a SessionConfig
 * built by ConfigFor. When many stages are solved, ParallelFor spreads them over worker processes
 * that return their reports as text, and the exit code is read back out of that text. Solution
 * files are written inside those jobs; the parent rebuilds the metrics page from them afterwards.
 */
#include "bot_cli.hpp"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "isolated_run.hpp"
#include "shared_warmup.hpp"
#include "solution_store.hpp"
#include "view_watch.hpp"
#include "solver.hpp"
#include "stage_catalogue.hpp"

#ifndef OZLA_SOURCE_DIR
// Used when the build names no source folder: the default solution and metrics paths then start at
// the working directory.
#define OZLA_SOURCE_DIR "."
#endif

namespace ozla::bot {

namespace {

using Clock = std::chrono::steady_clock;

// Accepts the text only if the whole of it is a number that fits an int: "12x", an empty string
// and "+5" fail. _out may have been changed even so, as "12x" leaves 12 in it.
bool ToInt(const std::string& _s, int& _out) {
    auto [p, ec] = std::from_chars(_s.data(), _s.data() + _s.size(), _out);
    return ec == std::errc() && p == _s.data() + _s.size();
}

double Since(Clock::time_point _t) { return std::chrono::duration<double>(Clock::now() - _t).count(); }

std::string Fixed(double _v, int _digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", _digits, _v);
    return buf;
}

// A stage is named by world and number; without one, the scene name from the options is used. A
// null _stage therefore means scene mode.
SessionConfig ConfigFor(const BotOptions& _o, const StageEntry* _stage, Goal _goal) {
    SessionConfig c;
    c.assetsDir = ResolveAssetsDir(_o.assetsDir);
    if (_stage) {
        c.world = _stage->world;
        c.stage = _stage->stage;
    } else {
        c.scene = _o.scene;
    }
    c.goal = _goal;
    c.verbose = _o.verbose;
    return c;
}

// RunBot looks for the words NOT SOLVED in this text to set its exit code, so they can't be
// changed here alone. Frames count 60 to the second: a goalFrame of 150 prints as 2.50 s.
std::string Describe(const Solution& _s) {
    if (!_s.solved) return "NOT SOLVED (" + _s.why + "), " + Fixed(_s.seconds, 1) + " s, " + std::to_string(_s.runs) + " runs";
    std::ostringstream o;
    o << "solved: " << _s.taps() << (_s.taps() == 1 ? " tap" : " taps");
    if (_s.swipes()) o << " + " << _s.swipes() << (_s.swipes() == 1 ? " swipe" : " swipes");
    if (const int t = _s.tightest(); t >= 0) {
        const auto& k = _s.slack[static_cast<std::size_t>(t)];
        // The + 1 counts the action's own frame: 2 frames earlier and 3 later make a window of 6.
        o << ", tightest window " << (k.earlier + k.later + 1) << " frames (-" << k.earlier << "/+" << k.later << ", " << ActionName(k.action.kind)
          << " @" << k.action.frame << ")";
    }
    o << ", finishes at " << Fixed(_s.goalFrame / 60.0, 2) << " s; search " << Fixed(_s.seconds, 1) << " s, " << _s.runs << " runs";
    return o.str();
}

// Solves the goals of one stage (or scene) and writes what it found when asked; answers the report lines.
std::string SolveOne(const BotOptions& _o, const StageEntry* _stage, int _jobs, bool _log) {
    std::ostringstream report;
    const std::string name = _stage ? _stage->scene : _o.scene;
    const std::string solutions = _o.solutionsDir;
    Solution exitSolution;
    std::string exitReport;  // the report line of an exit not found, replaced if the feather route reaches it
    // Exit has to come before feather in the goals for the two to share a route; with a single
    // goal neither shortcut applies.
    for (const std::string& goalName : _o.goals) {
        Goal goal = Goal::Exit;
        ParseGoal(goalName, goal);
        const SessionConfig config = ConfigFor(_o, _stage, goal);
        SolveOptions so;
        so.jobs = _jobs;
        so.maxSeconds = _o.budget;
        so.routes = _o.routes;
        so.log = _log;
        Solution s;
        // A way to the exit that happened to take the feather is a feather solution too.
        if (goal == Goal::Feather && exitSolution.solved) {
            const auto start = Clock::now();
            // Replays the exit's inputs with the feather as the goal. If that fails, s stays
            // unsolved and the full search below runs.
            if (RunTrial(config, exitSolution.actions).result() == Outcome::Goal) {
                s = exitSolution;
                // The windows are measured anew, since a shift that still reaches the exit may
                // miss the feather.
                s.slack = MeasureSlack(config, s.actions, _jobs, &s.runs);
                s.seconds = Since(start);
            }
        }
        if (!s.solved) s = Solve(config, so);
        // And a way through the feather is a way to the exit, when the exit alone was not found.
        if (goal == Goal::Feather && s.solved && !exitSolution.solved && !exitReport.empty()) {
            const SessionConfig exitConfig = ConfigFor(_o, _stage, Goal::Exit);
            if (RunTrial(exitConfig, s.actions).result() == Outcome::Goal) {
                Solution e = s;
                e.slack = MeasureSlack(exitConfig, e.actions, _jobs, &e.runs);
                e.why.clear();
                exitSolution = e;
                // Keeps the old line's opening up to the first ": " and puts the new description
                // after it, so the words NOT SOLVED leave the report and no longer count against
                // the stage.
                std::string line = exitReport.substr(0, exitReport.find(": ") + 2) + Describe(e) + " (the feather route)\n";
                const std::string text = report.str();
                // The failed exit line is the last text in the report at this point, so cutting
                // its length from the end removes just that line.
                report.str(text.substr(0, text.size() - exitReport.size()) + line);
                // str() puts the write position back at the start; without this the next output
                // would overwrite the report.
                report.seekp(0, std::ios::end);
                if (_o.write && _stage) {
                    std::string error;
                    if (!WriteSolution(SolutionPath(solutions, name, "exit"), e, Goal::Exit, error)) report << "  cannot write: " << error << "\n";
                }
            }
        }
        if (goal == Goal::Exit) exitSolution = s;
        report << name;
        if (_stage) report << " (" << _stage->world << ' ' << _stage->stage << ")";
        report << " " << goalName << ": ";
        // Matches the text of why word for word, so a change to that message has to be made here
        // as well. The line printed instead lacks the words NOT SOLVED and so counts as success.
        if (goal == Goal::Feather && !s.solved && !s.stageHasFeather && s.why == "the stage has no feather") {
            report << "no feather in the stage\n";
            continue;
        }
        report << Describe(s) << "\n";
        if (goal == Goal::Exit && !s.solved) {
            const std::string text = report.str();
            // Starts two characters from the end to step over the line's own newline; without an
            // earlier newline the whole text is the line.
            const auto start = text.rfind('\n', text.size() - 2);
            exitReport = text.substr(start == std::string::npos ? 0 : start + 1);
        }
        // A scene outside the catalogue has no _stage and is therefore not stored, even with
        // --write.
        if (s.solved && _o.write && _stage) {
            std::string error;
            if (!WriteSolution(SolutionPath(solutions, name, goalName), s, goal, error)) report << "  cannot write: " << error << "\n";
        }
    }
    return report.str();
}

bool WriteMetrics(const BotOptions& _o, const std::vector<StageEntry>& _stages) {
    const std::string text = MetricsTable(_stages, _o.solutionsDir, ResolveAssetsDir(_o.assetsDir));
    std::ofstream out(_o.metricsFile, std::ios::binary | std::ios::trunc);
    out << text;
    // A file that did not open is caught here too, because writing to a failed stream leaves it
    // failed.
    if (!out) {
        std::fprintf(stderr, "ozla-bot: cannot write %s\n", _o.metricsFile.c_str());
        return false;
    }
    std::printf("metrics written to %s\n", _o.metricsFile.c_str());
    return true;
}

// Measures a stored solution again and rewrites its figures; the inputs stay exactly as stored.
std::string Remeasure(const BotOptions& _o, const StageEntry& _stage, int _jobs) {
    std::ostringstream report;
    for (const std::string& g : _o.goals) {
        const std::string path = SolutionPath(_o.solutionsDir, _stage.scene, g);
        const auto stored = engine::Replay::Load(path);
        // A goal without a stored file that loads is passed over and leaves no line in the report.
        if (!stored) continue;
        Goal goal = Goal::Exit;
        ParseGoal(g, goal);
        const SessionConfig config = ConfigFor(_o, &_stage, goal);
        Solution s;
        // The replay is turned into actions, which are run once and turned back into a replay
        // below; the file is rewritten only if that gives the stored one again.
        s.actions = ActionsFromReplay(*stored);
        const TrialRecord r = RunTrial(config, s.actions);
        s.vertical = r.vertical != 0;
        s.goalFrame = r.exitFrame;
        const auto old = ReadFigures(path);
        // The time of the first search can't be measured again, so it is carried over from the old
        // file, or is 0 when no figures can be read.
        s.seconds = old ? std::atof(old->Get("solve", "0").c_str()) : 0.0;
        report << _stage.scene << " " << g << ": ";
        if (r.result() != Outcome::Goal || !(s.ToReplay() == *stored)) {
            // RunBot counts reports holding the words "kept as it was" as problems.
            report << "kept as it was (" << (r.result() != Outcome::Goal ? "it no longer reaches its goal" : "its inputs are not the bot's own")
                   << ")\n";
            continue;
        }
        s.slack = MeasureSlack(config, s.actions, _jobs, &s.runs);
        s.solved = true;
        std::string error;
        if (!WriteSolution(path, s, goal, error)) report << "cannot write: " << error << "\n";
        else report << Describe(s) << "\n";
    }
    return report.str();
}

int Verify(const BotOptions& _o, const std::vector<StageEntry>& _stages, int _jobs) {
    const auto start = Clock::now();
    struct Item {
        const StageEntry* stage;
        std::string goal;
        std::string path;
    };
    std::vector<Item> items;
    std::vector<std::string> missing;
    // runs[i] belongs to items[i], and the records are read back by the same index, so the two
    // lists must grow together.
    std::vector<std::pair<SessionConfig, std::vector<Action>>> runs;
    for (const StageEntry& s : _stages) {
        for (const std::string& g : _o.goals) {
            const std::string path = SolutionPath(_o.solutionsDir, s.scene, g);
            if (!std::filesystem::exists(path)) {
                if (g == "feather") {
                    const auto has = SceneHasFeather(ResolveAssetsDir(_o.assetsDir), s.scene);
                    // Left out only when the scene is known to have no feather; if SceneHasFeather
                    // can't tell, the goal is listed as missing.
                    if (has && !*has) continue;
                }
                missing.push_back(s.scene + " " + g);
                continue;
            }
            Goal goal = Goal::Exit;
            ParseGoal(g, goal);
            SessionConfig c = ConfigFor(_o, &s, goal);
            // The inputs come from the replay file, so the action list stays empty.
            c.replayFile = path;
            items.push_back({&s, g, path});
            runs.emplace_back(c, std::vector<Action>{});
        }
    }
    std::int64_t played = 0;
    const auto records = RunTrials(runs, _jobs, &played);
    std::vector<std::string> failed;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A run that reaches its goal still fails if OutOfViewNote returns a text for it.
        if (const std::string out = OutOfViewNote(records[i]); !out.empty()) failed.push_back(items[i].stage->scene + " " + items[i].goal + ": " + out);
        if (records[i].result() == Outcome::Goal) continue;
        failed.push_back(items[i].stage->scene + " " + items[i].goal + ": " + OutcomeName(records[i].result()) + " at frame " +
                         std::to_string(records[i].endFrame) + " (" + items[i].path + ")");
    }
    long long frames = 0;
    for (const auto& r : records) frames += r.endFrame;
    const double seconds = Since(start);
    std::printf("verified %zu stored solutions in %.1f s with %d processes: %zu reach their goal, %zu do not\n", items.size(), seconds, _jobs,
                items.size() - failed.size(), failed.size());
    // Game time per second of wall time, for all processes together: of the solutions verified, and of the frames
    // really simulated (what runs of a stage have alike is simulated once).
    const double per = seconds > 0.0 ? 1.0 / 60.0 / seconds : 0.0;
    std::printf("%lld frames verified, %.0f x real time; %lld frames simulated, %.0f x real time\n", frames, double(frames) * per,
                static_cast<long long>(played), double(played) * per);
    if (!missing.empty()) {
        std::printf("no stored solution (%zu):", missing.size());
        for (const auto& m : missing) std::printf(" [%s]", m.c_str());
        std::printf("\n");
    }
    for (const auto& f : failed) std::printf("FAILED %s\n", f.c_str());
    // Missing solutions are printed but leave the exit code alone.
    return failed.empty() ? 0 : 1;
}

}  // namespace

// Modes, defaults and limits are written out by hand here, while the code that applies them is
// elsewhere, such as the cap of 8 jobs in RunBot; a change there has to be repeated in this text.
std::string BotUsage() {
    return "usage: ozla-bot --stage WORLD STAGE [--goal exit|feather] [--write | --play FILE]\n"
           "       ozla-bot --scene NAME [--goal exit|feather]\n"
           "       ozla-bot --all [--write]\n"
           "       ozla-bot --verify\n"
           "       ozla-bot --metrics\n"
           "       ozla-bot --remeasure\n"
           "  --stage W S      solve one catalogue stage (both goals unless --goal is given)\n"
           "  --scene NAME     solve a scene outside the catalogue (a playground); never written\n"
           "  --all            solve every stage of the catalogue, several stages at once\n"
           "  --verify         replay every stored solution; exit code 1 and a list when any misses its goal\n"
           "  --metrics        rebuild the metrics page from the stored solutions\n"
           "  --remeasure      measure the timing windows of every stored solution again (inputs unchanged)\n"
           "  --write          store found solutions and rebuild the metrics page\n"
           "  --play FILE      with --stage or --scene: play a replay file and say whether it reaches the goal\n"
           "  --goal G         exit or feather (default: both)\n"
           "  --routes N       find N routes and keep the one with the widest tightest window (default 1)\n"
           "  --jobs N         processes at once (default: the number of cores, at most 8)\n"
           "  --budget S       search seconds per goal (default 120)\n"
           "  --assets DIR     asset folder (default: assets beside the executable)\n"
           "  --solutions DIR  where solutions are stored (default: the source tree's assets/scenes/solutions)\n"
           "  --metrics-file F the metrics page (default: the source tree's docs/stage-metrics.md)\n"
           "  --verbose        the game's log and the search's progress on stderr\n";
}

std::optional<BotOptions> ParseBotOptions(const std::vector<std::string>& _args, std::string& _error) {
    BotOptions o;
    o.solutionsDir = std::string(OZLA_SOURCE_DIR) + "/assets/scenes/solutions";
    o.metricsFile = std::string(OZLA_SOURCE_DIR) + "/docs/stage-metrics.md";
    bool modeSet = false;
    // Checked before the values are read: with --stage at index 0, _count is 2 and the list needs
    // at least 3 entries.
    auto need = [&](std::size_t _i, std::size_t _count) {
        if (_i + _count < _args.size()) return true;
        _error = _args[_i] + " needs " + std::to_string(_count) + (_count == 1 ? " value" : " values");
        return false;
    };
    // Repeating the same mode is accepted; a second, different one is an error.
    auto mode = [&](BotOptions::Mode _m) {
        if (modeSet && o.mode != _m) {
            _error = "give one of --stage, --scene, --all, --verify, --metrics, --remeasure";
            return false;
        }
        o.mode = _m;
        modeSet = true;
        return true;
    };
    for (std::size_t i = 0; i < _args.size(); ++i) {
        const std::string& a = _args[i];
        // Parsing goes on after --help, so a bad argument behind it is still reported.
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--stage") {
            if (!need(i, 2) || !mode(BotOptions::Mode::Stage)) return std::nullopt;
            if (!ToInt(_args[i + 1], o.world) || !ToInt(_args[i + 2], o.stage) || o.world < 0 || o.stage < 0) {
                _error = "--stage needs two whole numbers ≥ 0";
                return std::nullopt;
            }
            // Steps past the two values; the loop's own ++i steps past the option.
            i += 2;
        } else if (a == "--scene") {
            if (!need(i, 1) || !mode(BotOptions::Mode::Scene)) return std::nullopt;
            o.scene = _args[++i];
        } else if (a == "--all") {
            if (!mode(BotOptions::Mode::All)) return std::nullopt;
        } else if (a == "--verify") {
            if (!mode(BotOptions::Mode::Verify)) return std::nullopt;
        } else if (a == "--metrics") {
            if (!mode(BotOptions::Mode::Metrics)) return std::nullopt;
        } else if (a == "--remeasure") {
            if (!mode(BotOptions::Mode::Remeasure)) return std::nullopt;
        } else if (a == "--play") {
            // Sets no mode, so --play on its own ends in "nothing to do".
            if (!need(i, 1)) return std::nullopt;
            o.playFile = _args[++i];
        } else if (a == "--write") o.write = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--goal") {
            if (!need(i, 1)) return std::nullopt;
            // g only serves the check; the goals are kept as names and parsed again where they are
            // used.
            Goal g;
            if (!ParseGoal(_args[i + 1], g)) {
                _error = "--goal is exit or feather";
                return std::nullopt;
            }
            // Replaces the default list instead of adding to it, so of several --goal options the
            // last one counts.
            o.goals = {_args[++i]};
        } else if (a == "--jobs") {
            if (!need(i, 1)) return std::nullopt;
            if (!ToInt(_args[++i], o.jobs) || o.jobs < 1 || o.jobs > 256) {
                _error = "--jobs needs a whole number from 1 to 256";
                return std::nullopt;
            }
        } else if (a == "--routes") {
            if (!need(i, 1)) return std::nullopt;
            if (!ToInt(_args[++i], o.routes) || o.routes < 1 || o.routes > 20) {
                _error = "--routes needs a whole number from 1 to 20";
                return std::nullopt;
            }
        } else if (a == "--budget") {
            if (!need(i, 1)) return std::nullopt;
            int seconds = 0;
            if (!ToInt(_args[++i], seconds) || seconds < 1) {
                _error = "--budget needs a whole number of seconds ≥ 1";
                return std::nullopt;
            }
            o.budget = seconds;
        } else if (a == "--assets") {
            if (!need(i, 1)) return std::nullopt;
            o.assetsDir = _args[++i];
        } else if (a == "--solutions") {
            if (!need(i, 1)) return std::nullopt;
            o.solutionsDir = _args[++i];
        } else if (a == "--metrics-file") {
            if (!need(i, 1)) return std::nullopt;
            o.metricsFile = _args[++i];
        } else {
            _error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    if (!modeSet && !o.help) {
        _error = "nothing to do";
        return std::nullopt;
    }
    return o;
}

// Exit codes: 0 for success, 1 when a folder, a file or a check fails, 2 for a stage that is not
// in the catalogue, 3 when a catalogue stage is left with an unsolved goal.
int RunBot(const BotOptions& _o) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int jobs = _o.jobs > 0 ? _o.jobs : std::min(cores, 8);
    const std::string assets = ResolveAssetsDir(_o.assetsDir);
    if (!std::filesystem::is_directory(assets)) {
        std::fprintf(stderr, "ozla-bot: asset folder '%s' does not exist\n", assets.c_str());
        return 1;
    }
    // Plays the file once per goal, as success is judged against the goal in the config; one miss
    // is enough for exit code 1.
    auto play = [&](const StageEntry* _stage) {
        int failures = 0;
        for (const std::string& g : _o.goals) {
            Goal goal = Goal::Exit;
            ParseGoal(g, goal);
            SessionConfig c = ConfigFor(_o, _stage, goal);
            c.replayFile = _o.playFile;
            std::vector<glm::vec2> trace;
            const TrialRecord r = RunTrial(c, {}, _o.verbose ? &trace : nullptr);
            // Prints every fifth frame; without --verbose the trace stays empty and the loop does
            // nothing.
            for (std::size_t f = 0; f < trace.size(); f += 5) std::printf("  frame %4zu (%.2f, %.2f)\n", f, trace[f].x, trace[f].y);
            std::printf("%s %s: %s at frame %d, at (%.2f, %.2f)%s\n", _stage ? _stage->scene.c_str() : _o.scene.c_str(), g.c_str(),
                        OutcomeName(r.result()), r.endFrame, r.x, r.y, r.featherTaken ? ", feather taken" : "");
            if (r.result() != Outcome::Goal) ++failures;
        }
        return failures == 0 ? 0 : 1;
    };
    // Handled before the catalogue is read, since a playground scene need not be listed there.
    if (_o.mode == BotOptions::Mode::Scene) {
        if (!_o.playFile.empty()) return play(nullptr);
        std::fputs(SolveOne(_o, nullptr, jobs, _o.verbose).c_str(), stdout);
        return 0;
    }
    std::string error;
    const std::vector<StageEntry> stages = ReadCatalogue(assets, error);
    if (stages.empty()) {
        std::fprintf(stderr, "ozla-bot: no stages: %s\n", error.c_str());
        return 1;
    }
    // Every mode below forks its runs from this process: load the shared part once here. A verify forks them
    // from a base process that loads it itself (and this one stays small, so that fork is cheap).
    if (_o.mode != BotOptions::Mode::Metrics && _o.mode != BotOptions::Mode::Verify) WarmSharedState(ConfigFor(_o, &stages.front(), Goal::Exit));
    switch (_o.mode) {
        case BotOptions::Mode::Stage: {
            const auto it = std::find_if(stages.begin(), stages.end(), [&](const StageEntry& _s) { return _s.world == _o.world && _s.stage == _o.stage; });
            if (it == stages.end()) {
                std::fprintf(stderr, "ozla-bot: there is no stage %d %d in the catalogue\n", _o.world, _o.stage);
                return 2;
            }
            // Playing returns here, so --write has no effect together with --play.
            if (!_o.playFile.empty()) return play(&*it);
            const std::string report = SolveOne(_o, &*it, jobs, _o.verbose);
            std::fputs(report.c_str(), stdout);
            // The page is rebuilt even when a goal stayed unsolved, as the other goal may have
            // been stored.
            if (_o.write && !WriteMetrics(_o, stages)) return 1;
            return report.find("NOT SOLVED") == std::string::npos ? 0 : 3;
        }
        case BotOptions::Mode::All: {
            const auto start = Clock::now();
            // Each stage in a process of its own; each stage's sweeps use two more.
            const int perStage = 2;
            // With 8 jobs, 4 stages run at once with 2 processes each. The max keeps one stage
            // going when --jobs is 1.
            const int parallel = std::max(1, jobs / perStage);
            const auto reports = ParallelFor(static_cast<int>(stages.size()), parallel, [&](int _i) {
                const auto t = Clock::now();
                std::string r = SolveOne(_o, &stages[static_cast<std::size_t>(_i)], perStage, false);
                // Goes to stderr as stages finish, while the reports are printed in catalogue
                // order at the end.
                std::fprintf(stderr, "[%s done in %.1f s]\n", stages[static_cast<std::size_t>(_i)].scene.c_str(), Since(t));
                return r;
            });
            int unsolved = 0;
            for (std::size_t i = 0; i < reports.size(); ++i) {
                // A finished job returns at least one line, so an empty text means that its
                // process ended early.
                if (reports[i].empty()) {
                    std::printf("%s: the solving process died\n", stages[i].scene.c_str());
                    ++unsolved;
                    continue;
                }
                std::fputs(reports[i].c_str(), stdout);
                if (reports[i].find("NOT SOLVED") != std::string::npos) ++unsolved;
            }
            std::printf("%zu stages in %.1f s with %d stages at once; %d with an unsolved goal\n", stages.size(), Since(start), parallel, unsolved);
            // Done once by the parent after the jobs have ended, so the page covers what they
            // stored.
            if (_o.write && !WriteMetrics(_o, stages)) return 1;
            return unsolved == 0 ? 0 : 3;
        }
        case BotOptions::Mode::Verify: return Verify(_o, stages, jobs);
        case BotOptions::Mode::Metrics: return WriteMetrics(_o, stages) ? 0 : 1;
        case BotOptions::Mode::Remeasure: {
            const int perStage = 2;
            // A stage with no solution that loads gives an empty report, which is normal here,
            // unlike in the All mode.
            const auto reports = ParallelFor(static_cast<int>(stages.size()), std::max(1, jobs / perStage),
                                             [&](int _i) { return Remeasure(_o, stages[static_cast<std::size_t>(_i)], perStage); });
            int problems = 0;
            for (const auto& r : reports) {
                std::fputs(r.c_str(), stdout);
                if (r.find("kept as it was") != std::string::npos) ++problems;
            }
            // Needs no --write, because the stored figures may just have changed and the page is
            // built from them.
            if (!WriteMetrics(_o, stages)) return 1;
            return problems == 0 ? 0 : 1;
        }
        case BotOptions::Mode::Scene: break;
    }
    return 0;
}

}  // namespace ozla::bot
