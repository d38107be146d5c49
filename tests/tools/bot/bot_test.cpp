// The bot on a small course of its own (the playground with an exit and a feather): it must find both goals,
// write replays that the input system's playback reaches them with, and never claim a course it cannot finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "isolated_run.hpp"
#include "solution_store.hpp"
#include "solver.hpp"
#include "stage_catalogue.hpp"
#include "view_watch.hpp"
#include "support/temp_dir.hpp"

using namespace ozla::bot;
namespace fs = std::filesystem;

namespace {

// The build's asset folder with the bot's fixture scenes added: everything is linked, only the scene folder is
// a real one, so fixtures sit beside the game's scenes without touching them.
class CourseAssets {
public:
    CourseAssets() {
        const fs::path assets = std::getenv("OZLA_ASSETS");
        for (const auto& e : fs::directory_iterator(assets))
            if (e.path().filename() != "scenes") fs::create_symlink(e.path(), root() / e.path().filename());
        fs::create_directories(root() / "scenes");
        for (const auto& e : fs::directory_iterator(assets / "scenes")) fs::create_symlink(e.path(), root() / "scenes" / e.path().filename());
        for (const auto& e : fs::directory_iterator(OZLA_BOT_FIXTURES)) {
            fs::remove(root() / "scenes" / e.path().filename());  // a link to a same-named file, never the file
            fs::copy_file(e.path(), root() / "scenes" / e.path().filename());
        }
    }
    fs::path root() const { return fs::path(m_dir.path()); }
    // A variant of the course with the exit moved to `_exit`.
    void AddCourseWithExitAt(const std::string& _name, float _x, float _y) {
        std::ifstream in(fs::path(OZLA_BOT_FIXTURES) / "BotCourse.scene.json");
        nlohmann::json doc = nlohmann::json::parse(in);
        for (auto& e : doc["entities"])
            if (e.value("name", "") == "Exit") e["position"] = {_x, _y, 0};
        std::ofstream(root() / "scenes" / (_name + ".scene.json")) << doc.dump(1);
    }

    // The catalogue's stage `_scene` played from the fixture scene `_fixture` instead.
    void ReplaceStage(const std::string& _scene, const std::string& _fixture) {
        const fs::path file = root() / "scenes" / (_scene + ".scene.json");
        fs::remove(file);
        fs::copy_file(root() / "scenes" / (_fixture + ".scene.json"), file);
    }
    // The catalogue's stage `_scene` as the build has it, but for its camera standing still (no StageCamera).
    void FreezeCameraOf(const std::string& _scene) {
        const fs::path file = root() / "scenes" / (_scene + ".scene.json");
        std::ifstream in(file);
        nlohmann::json doc = nlohmann::json::parse(in);
        in.close();
        for (auto& e : doc["entities"]) {
            auto& comps = e["components"];
            if (!comps.is_array()) continue;
            for (auto it = comps.begin(); it != comps.end();)
                it = it->value("type", "") == "StageCamera" ? comps.erase(it) : it + 1;
        }
        fs::remove(file);  // the link, not the build's file
        std::ofstream(file) << doc.dump(1);
    }

private:
    ozla_test::TempDir m_dir;
};

SessionConfig Course(const CourseAssets& _assets, const std::string& _scene, Goal _goal) {
    SessionConfig c;
    c.assetsDir = _assets.root().string();
    c.scene = _scene;
    c.goal = _goal;
    return c;
}

}  // namespace

TEST(BotReplay, ActionsSurviveTheReplayFormat) {
    const std::vector<Action> actions{{40, ActionKind::Tap}, {43, ActionKind::SwipeUp}, {46, ActionKind::SwipeDown}, {90, ActionKind::Tap}};
    for (const bool vertical : {false, true}) {
        const engine::Replay replay = BuildReplay(actions, vertical, 200);
        const auto parsed = engine::Replay::Parse(replay.ToText());
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, replay);
        EXPECT_EQ(ActionsFromReplay(*parsed), actions) << (vertical ? "vertical" : "horizontal");
        EXPECT_EQ(parsed->frameCount(), 200u);
        for (const auto& e : parsed->events()) {
            // Taps on the jump half, swipes on the other one (a vertical stage's upright picture splits alike).
            const bool isTapFrame = e.frame == 40 || e.frame == 41 || e.frame == 90 || e.frame == 91;
            const bool jumpHalf = e.event.position.x > 960.f;
            EXPECT_EQ(jumpHalf, isTapFrame) << "frame " << e.frame;
        }
    }
}

TEST(BotSolve, FindsTheExitAndTheFeatherAndTheReplaysReachThem) {
    CourseAssets assets;
    for (const Goal goal : {Goal::Exit, Goal::Feather}) {
        SolveOptions o;
        o.jobs = 2;
        o.maxSeconds = 120;
        const Solution s = Solve(Course(assets, "BotCourse", goal), o);
        ASSERT_TRUE(s.solved) << GoalName(goal) << ": " << s.why;
        EXPECT_GE(s.taps(), 2) << "a start tap and at least the jump over the first gap";
        ASSERT_EQ(s.slack.size(), s.actions.size());
        // Each window's edges really reach the goal: the action moved there, the later ones where they were or
        // moved along with it.
        const SessionConfig trial = Course(assets, "BotCourse", goal);
        for (std::size_t i = 0; i < s.slack.size(); ++i) {
            for (const int shift : {-s.slack[i].earlier, s.slack[i].later}) {
                if (shift == 0) continue;
                std::vector<Action> kept = s.actions, along = s.actions;
                kept[i].frame += shift;
                for (std::size_t k = i; k < along.size(); ++k) along[k].frame += shift;
                const bool reaches = RunTrial(trial, kept).result() == Outcome::Goal || RunTrial(trial, along).result() == Outcome::Goal;
                EXPECT_TRUE(reaches) << GoalName(goal) << ": action " << i << " moved by " << shift;
            }
        }

        // The stored file, played by the input system from the first frame, reaches the goal in the same frame.
        ozla_test::TempDir out;
        const std::string file = out.File("BotCourse.replay");
        std::string error;
        ASSERT_TRUE(WriteSolution(file, s, goal, error)) << error;
        SessionConfig play = Course(assets, "BotCourse", goal);
        play.replayFile = file;
        const TrialRecord r = RunTrial(play, {});
        EXPECT_EQ(r.result(), Outcome::Goal) << GoalName(goal);
        EXPECT_EQ(r.exitFrame, s.goalFrame);
        if (goal == Goal::Feather) {
            EXPECT_TRUE(r.featherTaken);
        }
        const auto figures = ReadFigures(file);
        ASSERT_TRUE(figures);
        EXPECT_EQ(figures->Get("taps"), std::to_string(s.taps()));

        // Without its last action the run no longer reaches the goal: the pruning kept only needed actions.
        std::vector<Action> fewer = s.actions;
        fewer.pop_back();
        EXPECT_NE(RunTrial(Course(assets, "BotCourse", goal), fewer).result(), Outcome::Goal);
    }
}

TEST(BotSolve, SeveralRoutesKeepTheRoomiestNeverANarrowerOne) {
    CourseAssets assets;
    auto room = [](const Solution& _s) {
        const int t = _s.tightest();
        return t < 0 ? -1 : _s.slack[static_cast<std::size_t>(t)].earlier + _s.slack[static_cast<std::size_t>(t)].later;
    };
    SolveOptions one;
    one.jobs = 2;
    SolveOptions three = one;
    three.routes = 3;
    three.moreRoutesSeconds = 30;
    const Solution first = Solve(Course(assets, "BotCourse", Goal::Exit), one);
    const Solution widest = Solve(Course(assets, "BotCourse", Goal::Exit), three);
    ASSERT_TRUE(first.solved && widest.solved) << first.why << " / " << widest.why;
    // The first route found is among the three, so the one kept has at least its room.
    EXPECT_GE(room(widest), room(first));
    EXPECT_EQ(RunTrial(Course(assets, "BotCourse", Goal::Exit), widest.actions).result(), Outcome::Goal);
}

TEST(BotSolve, AnUnreachableExitIsReportedNotFaked) {
    CourseAssets assets;
    assets.AddCourseWithExitAt("BotCourseUnreachable", 3.f, 30.f);
    SolveOptions o;
    o.jobs = 2;
    o.maxExpansions = 5;
    const Solution s = Solve(Course(assets, "BotCourseUnreachable", Goal::Exit), o);
    EXPECT_FALSE(s.solved);
    EXPECT_FALSE(s.why.empty());
    EXPECT_TRUE(s.actions.empty());
}

TEST(BotSolve, AStageWithoutAFeatherHasNoFeatherGoal) {
    CourseAssets assets;
    const Solution s = Solve(Course(assets, "Playground", Goal::Feather), SolveOptions{});
    EXPECT_FALSE(s.solved);
    EXPECT_EQ(s.why, "the stage has no feather");
}

TEST(BotRun, ABrokenSetupIsAnErrorNotAPass) {
    CourseAssets assets;
    const TrialRecord r = RunTrial(Course(assets, "NoSuchScene", Goal::Exit), {});
    EXPECT_EQ(r.result(), Outcome::Error);
    SessionConfig play = Course(assets, "BotCourse", Goal::Exit);
    play.replayFile = (assets.root() / "missing.replay").string();
    EXPECT_EQ(RunTrial(play, {}).result(), Outcome::Error);
}

TEST(BotView, CountsTheFramesOutOfViewButAFallToHerDeath) {
    using engine::Bounds2D;
    const Bounds2D view{{-8.9f, -5.f}, {8.9f, 5.f}};
    const Bounds2D in{{0.f, 0.f}, {0.5f, 1.1f}}, above{{0.f, 4.5f}, {0.5f, 5.6f}}, side{{8.6f, 0.f}, {9.1f, 1.1f}},
        below{{0.f, -6.f}, {0.5f, -4.9f}};
    struct Case {
        const char* name;
        std::vector<Bounds2D> frames;
        bool death;
        int count, first, last;
    };
    const Case cases[] = {
        {"inside all the time", {in, in, in}, false, 0, -1, -1},
        {"head out at the top for two frames", {in, above, above, in}, false, 2, 1, 2},
        {"beside the view until the end", {in, side, side}, false, 2, 1, 2},
        {"a fall to her death below the view", {in, below, below}, true, 0, -1, -1},
        {"below the view and back (no death)", {in, below, in}, false, 1, 1, 1},
        {"out at the top, then the fatal fall: only the top counts", {above, above, below, below}, true, 2, 0, 1},
        {"below the view early counts even if she dies later", {below, in, in}, true, 1, 0, 0},
    };
    for (const Case& c : cases) {
        ViewWatch w;
        for (int f = 0; f < static_cast<int>(c.frames.size()); ++f) w.Sample(f, c.frames[f], view);
        w.Finish(c.death);
        EXPECT_EQ(w.frames(), c.count) << c.name;
        EXPECT_EQ(w.first(), c.first) << c.name;
        EXPECT_EQ(w.last(), c.last) << c.name;
    }
}

// Tutorial1_4's stored route climbs above the resting view: with the camera standing still the bot sees her leave it
// and says when; with the stage's camera she stays in view, on exactly the same run (the camera moves no body).
TEST(BotView, AStageThatClimbsAboveTheRestingViewLeavesItOnlyWithoutTheCamera) {
    std::string error;
    const auto stages = ReadCatalogue(std::getenv("OZLA_ASSETS"), error);
    const auto it = std::find_if(stages.begin(), stages.end(), [](const StageEntry& _s) { return _s.scene == "Tutorial1_4"; });
    ASSERT_NE(it, stages.end()) << error;
    TrialRecord records[2];
    for (const bool frozen : {true, false}) {
        CourseAssets assets;
        if (frozen) assets.FreezeCameraOf("Tutorial1_4");
        SessionConfig c;
        c.assetsDir = assets.root().string();
        c.world = it->world;
        c.stage = it->stage;
        c.replayFile = SolutionPath(OZLA_BOT_SOLUTIONS, "Tutorial1_4", "exit");
        records[frozen ? 0 : 1] = RunTrial(c, {});
    }
    const TrialRecord &still = records[0], &following = records[1];
    ASSERT_EQ(still.result(), Outcome::Goal);
    ASSERT_EQ(following.result(), Outcome::Goal);
    EXPECT_GT(still.outOfView, 20) << OutOfViewNote(still);
    EXPECT_LE(still.firstOutOfView, still.lastOutOfView);
    EXPECT_NE(OutOfViewNote(still).find(std::to_string(still.firstOutOfView)), std::string::npos);
    EXPECT_EQ(following.outOfView, 0) << OutOfViewNote(following);
    EXPECT_EQ(following.exitFrame, still.exitFrame);
    EXPECT_EQ(following.x, still.x);
    EXPECT_EQ(following.y, still.y);
}

// A vertical stage is shown upright: the bot's taps on the right half start her there as on any stage, and she
// stays inside the upright column while she runs.
TEST(BotView, AVerticalStageTakesTheUsualTapAndKeepsHerInItsColumn) {
    CourseAssets assets;
    assets.ReplaceStage("Tutorial1_1", "VerticalCourse");
    SessionConfig c;
    c.assetsDir = assets.root().string();
    c.world = 0;
    c.stage = 0;
    c.limits.idleFrames = 300;
    const TrialRecord idle = RunTrial(c, {});
    ASSERT_GE(idle.readyFrame, 0);
    EXPECT_TRUE(idle.vertical);
    EXPECT_EQ(idle.result(), Outcome::Timeout);  // never started
    const TrialRecord run = RunTrial(c, {{idle.readyFrame + 5, ActionKind::Tap}});
    EXPECT_NE(run.result(), Outcome::Timeout) << "the tap did not start her";
    EXPECT_NE(run.x, idle.x);
    EXPECT_EQ(run.outOfView, 0) << OutOfViewNote(run);
}

// Runs of one course share its load and what their input has alike (all of it when it is the same); each must
// still be exactly the run a fresh process makes, whatever its goal, and a replay whose input differs from what
// was played before it takes over is refused.
TEST(BotRun, RunsForkedAfterWhatTheyHaveAlikeMatchFreshRuns) {
    CourseAssets assets;
    assets.AddCourseWithExitAt("BotCourseCopy", 1.6f, -0.3f);  // the same course, played as another stage
    ozla_test::TempDir out;
    auto save = [&](const std::string& _name, const std::vector<Action>& _taps) {
        const std::string file = out.File(_name);
        EXPECT_TRUE(BuildReplay(_taps, false, 400).Save(file));
        return file;
    };
    const std::vector<Action> late{{64, ActionKind::Tap}, {90, ActionKind::Tap}};
    const std::string early = save("early.replay", {{40, ActionKind::Tap}, {70, ActionKind::Tap}, {95, ActionKind::Tap}});
    const std::string branch = save("branch.replay", {{40, ActionKind::Tap}, {70, ActionKind::Tap}, {120, ActionKind::Tap}});
    const std::string later = save("late.replay", late);
    const std::string start = save("start.replay", {{64, ActionKind::Tap}});  // she runs below the feather
    auto run = [&](const std::string& _scene, Goal _goal, const std::string& _file, std::vector<Action> _actions = {}) {
        SessionConfig c = Course(assets, _scene, _goal);
        c.replayFile = _file;
        return std::pair<SessionConfig, std::vector<Action>>(c, std::move(_actions));
    };
    const std::vector<std::pair<SessionConfig, std::vector<Action>>> runs{
        // the same input for both goals (a route that misses the feather): one run answers for both
        run("BotCourse", Goal::Exit, start), run("BotCourse", Goal::Feather, start),
        // a common start, then other taps, and a run with nothing before its first tap
        run("BotCourseCopy", Goal::Exit, early), run("BotCourseCopy", Goal::Feather, branch), run("BotCourseCopy", Goal::Feather, later),
        // injected actions beside a replay: only the frames before anyone's first input are alike
        run("Playground", Goal::Exit, branch), run("Playground", Goal::Feather, "", late)};
    const std::vector<TrialRecord> shared = RunTrials(runs, 2);
    ASSERT_EQ(shared.size(), runs.size());
    std::vector<TrialRecord> fresh;
    for (const auto& [config, actions] : runs) fresh.push_back(RunTrial(config, actions));
    EXPECT_NE(fresh[0].bestScore, fresh[1].bestScore) << "the two goals of one input must tell apart";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_NE(fresh[i].result(), Outcome::Error) << i;
        EXPECT_EQ(std::memcmp(&fresh[i], &shared[i], sizeof fresh[i]), 0)
            << "run " << i << ": fresh " << OutcomeName(fresh[i].result()) << " at frame " << fresh[i].endFrame << ", shared "
            << OutcomeName(shared[i].result()) << " at frame " << shared[i].endFrame;
    }

    const auto refused = ParallelFor(1, 1, [&](int) {
        auto* s = new StageSession();  // left to the child's exit
        std::string why;
        SessionConfig c = Course(assets, "BotCourse", Goal::Exit);
        if (!s->Open(c, why)) return "cannot open: " + why;
        s->PlayLead(nullptr, 50);
        c.replayFile = early;  // its first tap is at frame 40
        s->SetRun(c);
        const bool started = s->StartReplay(why);
        s->RemoveDataFolders();
        return started ? std::string("started") : why;
    });
    EXPECT_NE(refused.front().find("has other input than the lead before frame 50"), std::string::npos) << refused.front();
}
