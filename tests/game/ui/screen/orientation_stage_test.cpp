// The orientation notice in a running touch stage: held the wrong way the notice shows and the stage waits; a turn
// or a tap ends it and the stored solution still reaches the exit.
#include <gtest/gtest.h>

#include "engine/core/entity.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input_system.hpp"
#include "engine/platform/screen.hpp"
#include "game/ghost/run_recorder.hpp"
#include "game/player/input_gate.hpp"
#include "game/player/player.hpp"
#include "game/progress/logic_game.hpp"
#include "game/progress/scenes.hpp"
#include "stage_run.hpp"

using assist_test::SolutionFile;
using assist_test::StageRun;

namespace {

constexpr int kWorld = 1, kStage = 0;

// Null when there is no LogicGame or it has no player, so a caller has to check before use.
ozla::Player* Heroine() { return ozla::LogicGame::SharedInstance ? ozla::LogicGame::SharedInstance->m_Player.get() : nullptr; }

// Looks the panel up anew on each call and takes the first live match. A missing panel counts as
// not up, the same as an inactive one.
bool NoticeUp(StageRun& _run) {
    engine::Entity* found = nullptr;
    _run.engine().ForEachEntity([&](engine::Entity& _e) {
        if (!found && _e.IsAlive() && _e.name() == "OrientationPanel") found = &_e;
    }, false);
    return found && found->activeInHierarchy();
}

// The last run is kept in static state and may belong to an earlier row, so a run counts only if
// its serial differs from the one noted at the start.
bool ExitReached(int _serial) {
    const auto& last = ozla::RunRecorder::LastRun();
    return last.serial != _serial && last.world == kWorld && last.stage == kStage;
}

// The touch flag and the screen size are global. The flag is set before a test builds its stage,
// and the size is put back so that an upright screen does not leak into the next test.
class OrientationStage : public ::testing::Test {
protected:
    void SetUp() override { engine::Application::SetTouchUi(true); }
    void TearDown() override { engine::Screen::SetSize(1920, 1080); }
};

TEST_F(OrientationStage, LandscapeStartsAsBeforeAndUprightWaitsForATurnOrATap) {
    enum class End { None, Turn, Tap };
    struct Case {
        const char* name;
        int width, height;
        End end;
    } cases[] = {
        {"landscape", 1920, 1080, End::None},
        {"upright, turned", 540, 960, End::Turn},
        {"upright, tapped", 540, 960, End::Tap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ozla_test::TempDir data;
        StageRun run(data.path());
        engine::Screen::SetSize(c.width, c.height);  // after the engine, which starts at its own size
        ASSERT_TRUE(run.Enter(kWorld, kStage, SolutionFile(kWorld, kStage, "exit")));
        // Noted before the solution can finish, as the mark that ExitReached compares with.
        const int serial = ozla::RunRecorder::LastRun().serial;
        run.Frames(30);  // the solution's first tap comes later
        // The landscape row is the one with End::None, so this also reads as "the screen is
        // upright". The notice and the input gate must agree in each row.
        EXPECT_EQ(NoticeUp(run), c.end != End::None);
        EXPECT_EQ(ozla::InputGate::Held(), c.end != End::None);
        // Swapping the sides turns 540 x 960 into 960 x 540.
        if (c.end == End::Turn) engine::Screen::SetSize(c.height, c.width);
        if (c.end == End::Tap) {
            // The middle of the 540 x 960 screen, held for two frames before it is lifted.
            run.input().InjectTouch(5, engine::TouchAction::Down, {270.f, 480.f});
            run.Frames(2);
            run.input().InjectTouch(5, engine::TouchAction::Up, {270.f, 480.f});
        }
        run.Frames(2);
        EXPECT_FALSE(NoticeUp(run));
        EXPECT_FALSE(ozla::InputGate::Held());
        EXPECT_GT(run.FramesUntil([&] { return ExitReached(serial); }), 0) << "the stored solution reaches the exit";
    }
}

TEST_F(OrientationStage, EnteredUnderTheOverlayHerStartWaitsForTheNotice) {
    ozla_test::TempDir data;
    StageRun run(data.path());
    engine::Screen::SetSize(540, 960);
    // Loaded ahead of Enter because the overlay flag is set on the Scenes instance, which has to
    // exist first.
    ASSERT_TRUE(run.engine().scenes().LoadScene("ThingsToLoad"));
    ASSERT_TRUE(ozla::Scenes::sharedInstance);
    // As the map enters a stage: through the dissolve overlay.
    ozla::Scenes::sharedInstance->SetShowDissolvePanel(true);
    ASSERT_TRUE(run.Enter(kWorld, kStage));
    run.Frames(240);  // the reveal is long over
    ASSERT_TRUE(NoticeUp(run));
    ozla::Player* she = Heroine();
    ASSERT_TRUE(she);
    const float x = she->transform().position().x;
    run.Frames(60);
    // An exact comparison on purpose: the slightest drift within these 60 frames means that she
    // did not wait.
    EXPECT_EQ(she->transform().position().x, x) << "she waits where the stage put her";
    engine::Screen::SetSize(960, 540);
    // The same x is the reference after the turn, so the first movement ends the wait; 30 frames
    // is the limit for it.
    EXPECT_GT(run.FramesUntil([&] { return she->transform().position().x != x; }, 30), 0) << "her intro runs at once";
    EXPECT_FALSE(NoticeUp(run));
}

}  // namespace
