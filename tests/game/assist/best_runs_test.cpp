// Best times and the best run's ghost: two passes of one stage, then a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/ghost/best_runs.hpp"
#include "game/ghost/ghost_runner.hpp"
#include "game/ghost/run_recorder.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/scenes.hpp"
#include "stage_run.hpp"

using assist_test::SolutionFile;
using assist_test::StageRun;
using ozla::BestRuns;
using ozla::GhostRunner;
using ozla::RunRecorder;

namespace {

constexpr int kWorld = 13, kStage = 3;  // its exit and feather routes take different times

// Plays a stored solution of the stage to its exit; answers the run's steps, and whether a ghost ran beside it.
struct Pass {
    std::uint32_t steps = 0;
    // Set only once the shown step is more than 30 past the first one seen, so a ghost that stands
    // still does not count.
    bool ghostMoved = false;
    bool newBest = false;
};

// Polls the ghost and the recorder once per frame until the exit, then takes the result from
// RunRecorder::LastRun(). The checks are EXPECT because a fatal ASSERT cannot be used in a
// function that returns a value.
Pass PlayToExit(StageRun& _run, const char* _goal) {
    Pass out;
    EXPECT_TRUE(_run.Enter(kWorld, kStage, SolutionFile(kWorld, kStage, _goal)));
    std::uint32_t firstShown = 0;
    bool seen = false;
    const int frames = _run.FramesUntil([&] {
        if (const GhostRunner* g = GhostRunner::Current()) {
            if (!seen) firstShown = g->shownStep();
            seen = true;
            if (g->shownStep() > firstShown + 30) out.ghostMoved = true;
        }
        // A run's steps are set at its exit.
        const RunRecorder* r = RunRecorder::Current();
        return r && r->track().m_Steps > 0;
    });
    EXPECT_GT(frames, 0) << _goal << " solution reaches the exit";
    out.steps = RunRecorder::LastRun().steps;
    out.newBest = RunRecorder::LastRun().newBest;
    return out;
}

}  // namespace

TEST(BestRuns, TheLowerOfTwoPassesIsKeptAndTheSecondShowsTheFirstsGhost) {
    // Declared outside the inner block so the folder outlives the first StageRun and the restart
    // below reads the same files.
    ozla_test::TempDir data;
    Pass first, second;
    {
        StageRun run(data.path());
        first = PlayToExit(run, "feather");
        EXPECT_TRUE(first.newBest);
        EXPECT_FALSE(first.ghostMoved) << "no ghost before the stage was ever passed";
        run.Frames(30);
        // The retry, as the stage-complete panel's button asks for it.
        second = PlayToExit(run, "exit");
        EXPECT_TRUE(second.ghostMoved) << "the first run's ghost plays alongside";
    }
    // Equal times would leave the checks below unable to tell which run was kept. With 900 then
    // 850 steps, the second is a new best and 850 stays; with 850 then 900 it is not.
    ASSERT_NE(first.steps, second.steps) << "the two routes take different times";
    const std::uint32_t best = std::min(first.steps, second.steps);
    EXPECT_EQ(second.newBest, second.steps < first.steps);

    // A restart reads both back.
    StageRun restart(data.path());
    EXPECT_EQ(BestRuns::Current().BestSteps(kWorld, kStage), best);
    const auto kept = BestRuns::Current().LoadRun(kWorld, kStage);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->m_Steps, best);
    EXPECT_GE(kept->m_Samples.size(), best) << "a sample for every step";
    EXPECT_FALSE(kept->m_Inputs.empty()) << "the run's input is kept";
}

TEST(BestRuns, DamagedFilesAreSetAsideAndReadAsNone) {
    ozla_test::TempDir data;
    StageRun run(data.path());
    BestRuns& store = BestRuns::Current();
    ozla::RunTrack t;
    t.m_World = 2;
    t.m_Stage = 3;
    t.m_Steps = 100;
    t.m_Sprites = {"sprites/heroine.json#run_0"};
    // One sample more than the steps; the last value is an index into m_Sprites, so 0 picks its
    // single entry.
    t.m_Samples.assign(101, {1.f, 2.f, false, 0});
    t.m_Inputs = {{0, ozla::RunTrack::Action::Tap}, {40, ozla::RunTrack::Action::Down}};
    ASSERT_TRUE(store.Offer(t));
    EXPECT_EQ(ozla::RunTrack::FromJson(t.ToJson()), t);
    t.m_Steps = 120;
    EXPECT_FALSE(store.Offer(t)) << "a slower run is not kept";

    // Apart from the unparsable one, each text breaks one rule: sample index 3 with an empty
    // sprite table, an input at step 2 after one at step 4, or a file stored for 2_3 that says it
    // is 9_9.
    struct Case {
        const char* name;
        const char* text;
    } const cases[] = {
        {"not JSON", "{"},
        {"a sprite past the table", R"({"version":1,"world":2,"stage":3,"steps":5,"sprites":[],"samples":[[0,0,0,3]],"inputs":[]})"},
        {"inputs going back", R"({"version":1,"world":2,"stage":3,"steps":5,"sprites":["a"],"samples":[[0,0,0,0]],"inputs":[[4,"tap"],[2,"up"]]})"},
        {"another stage's run", R"({"version":1,"world":9,"stage":9,"steps":5,"sprites":["a"],"samples":[[0,0,0,0]],"inputs":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = store.RunPath(2, 3);
        // A previous copy could be read in place of the damaged file, so it is removed first.
        std::filesystem::remove(path + ".bak");
        std::ofstream(path) << c.text;
        EXPECT_FALSE(store.LoadRun(2, 3));
    }
    std::ofstream(store.TimesPath()) << R"({"version":1,"stages":{"2_3":-4}})";
    // Load() reads the times again from disk; without it the 100 steps accepted above would still
    // be in memory. Only one offer was accepted, so no previous copy of the times exists to fall
    // back on.
    store.Load();
    EXPECT_FALSE(store.BestSteps(2, 3).has_value()) << "a damaged file without a previous copy reads as no times";
    EXPECT_FALSE(std::filesystem::exists(store.TimesPath())) << "it is set aside";
}
