// The bot on a small course of its own (the playground with an exit and a feather): it must find both goals,
// write replays that the input system's playback reaches them with, and never claim a course it cannot finish.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "isolated_run.hpp"
#include "solution_store.hpp"
#include "solver.hpp"
#include "stage_catalogue.hpp"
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
            // Taps on the jump half, swipes on the other one.
            const bool isTapFrame = e.frame == 40 || e.frame == 41 || e.frame == 90 || e.frame == 91;
            const bool jumpHalf = vertical ? e.event.position.y < 540.f : e.event.position.x > 960.f;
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
