// "Show me" on real stages: the stored solution, played as a ghost after a restart, reaches the exit on the frame
// the solution itself does, records nothing, and hands the stage back to the player.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/core/entity.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/replay.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/level/stage_camera.hpp"
#include "game/assist/game_settings.hpp"
#include "game/assist/hazard_outlines.hpp"
#include "game/assist/pit_band.hpp"
#include "game/assist/show_me.hpp"
#include "game/assist/show_me_marks.hpp"
#include "game/ghost/best_runs.hpp"
#include "game/ghost/run_recorder.hpp"
#include "game/player/player.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/logic_game.hpp"
#include "game/progress/scenes.hpp"
#include "stage_run.hpp"

using assist_test::SolutionFile;
using assist_test::StageRun;

namespace {

struct StageCase {
    int world, stage;
    bool feather = false;  // the route through the feather
};

// Looked up again after each restart rather than kept, as the player belongs to the loaded stage.
// Null when there is no LogicGame, so callers check it.
ozla::Player* Heroine() { return ozla::LogicGame::SharedInstance ? ozla::LogicGame::SharedInstance->m_Player.get() : nullptr; }

// Whether a run finished since `_serial` was read, in that stage.
bool ExitReachedIn(int _world, int _stage, int _serial) {
    // LastRun() keeps its values after a run ends, so the stage alone could match an earlier
    // finish; a changed serial shows the run is new.
    const auto& last = ozla::RunRecorder::LastRun();
    return last.serial != _serial && last.world == _world && last.stage == _stage;
}

}  // namespace

class ShowMeOnStages : public ::testing::TestWithParam<StageCase> {};

// Runs the stored solution as plain replayed input first to learn its exit frame, then lets ShowMe
// play it in a second run with an empty data folder and compares the two. Afterwards it follows
// the second restart, where the stage is handed to the player.
TEST_P(ShowMeOnStages, TheGhostReachesTheExitOnTheSolutionsFrameAndThePlayerTakesOver) {
    const auto [world, stage, feather] = GetParam();
    const char* route = feather ? "feather" : "exit";
    ozla_test::TempDir data;
    int solutionExit = -1;
    {
        StageRun run(data.path());
        ASSERT_TRUE(run.Enter(world, stage, SolutionFile(world, stage, route)));
        const int serial = ozla::RunRecorder::LastRun().serial;
        solutionExit = run.FramesUntil([&] { return ExitReachedIn(world, stage, serial); });
        ASSERT_GT(solutionExit, 0) << "the stored solution reaches the exit";
    }
    // The solution run has just passed the stage in the first folder, so the checks that nothing
    // was recorded need an empty one.
    ozla_test::TempDir fresh;
    StageRun run(fresh.path());
    ASSERT_TRUE(run.Enter(world, stage));
    run.Frames(30);
    int loadedAt = -1;
    const std::string scene = "Stage_" + std::to_string(world) + "_" + std::to_string(stage);
    // The listener writes to locals by reference, so it is removed before the test ends. It stores
    // the number of the first frame after the load, hence the + 1.
    const int token = run.engine().scenes().AddSceneLoadedListener([&](engine::Scene& _s, engine::LoadSceneMode) {
        if (_s.name() == scene) loadedAt = run.frame() + 1;
    });
    ASSERT_TRUE(ozla::ShowMe::Start(feather));
    ASSERT_GT(run.FramesUntil([&] { return loadedAt > 0; }, 60), 0) << "the stage restarts";
    const int restart = loadedAt;
    // Cleared so the same listener can report the second restart, the one after the show.
    loadedAt = -1;
    EXPECT_TRUE(ozla::ShowMe::Playing());

    int marks = 0;
    float alpha = 1.f;
    // Marks and alpha are sampled on every frame and keep their last value, as the ghost may
    // already be gone when the show has ended.
    const int exitFrame = run.FramesUntil([&] {
        if (ozla::Player* p = Heroine())
            if (auto* m = p->entity().GetComponent<ozla::ShowMeMarks>()) {
                marks = m->marksShown();
                alpha = p->m_PlayerPrivateProperties.m_SpriteRenderer->color().a;
            }
        return !ozla::ShowMe::Playing();
    });
    ASSERT_GT(exitFrame, 0);
    // Counts the frame after the load as 1: loaded at frame 40 gives restart 41, and an exit at
    // frame 340 gives 340 - 41 + 1 = 300, comparable with solutionExit.
    EXPECT_EQ(run.frame() - restart + 1, solutionExit) << "the ghost reaches the exit on the solution's frame";
    EXPECT_GT(marks, 0) << "its taps are shown";
    EXPECT_FLOAT_EQ(alpha, ozla::ShowMeMarks::kHeroineAlpha) << "drawn as a ghost";
    EXPECT_FALSE(ozla::AutoSaveController::SharedInstance().GetStagePassedInfo(world, stage)) << "a shown solution passes nothing";
    EXPECT_FALSE(ozla::AutoSaveController::SharedInstance().GetStageCollectableInfo(world, stage)) << "nor takes the feather";
    EXPECT_FALSE(ozla::BestRuns::Current().BestSteps(world, stage)) << "nor sets a time";

    ASSERT_GT(run.FramesUntil([&] { return loadedAt > 0; }, 60), 0) << "the stage restarts for the player";
    run.engine().scenes().RemoveSceneLoadedListener(token);
    EXPECT_FALSE(run.input().isPlaying());
    run.Frames(120);
    ozla::Player* p = Heroine();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->isActive()) << "she waits for the player's first tap";
    // Down and up go to separate frames so that each is seen. Injected touches reach her only now,
    // because a running replay owns the injected input.
    run.input().InjectTouch(9, engine::TouchAction::Down, {1500.f, 540.f});
    run.Frames(1);
    run.input().InjectTouch(9, engine::TouchAction::Up, {1500.f, 540.f});
    run.Frames(1);
    EXPECT_TRUE(p->isActive()) << "the player is in control";
    EXPECT_EQ(p->m_PlayerPrivateProperties.m_SpriteRenderer->color().a, 1.f);
}

INSTANTIATE_TEST_SUITE_P(ThreeWorlds, ShowMeOnStages,
                         ::testing::Values(StageCase{1, 0}, StageCase{6, 1}, StageCase{13, 1}, StageCase{8, 1, true}),
                         [](const auto& _info) {
                             // googletest wants unique names made of letters, digits and
                             // underscores; the suffix keeps the two routes of one stage apart, as
                             // in Stage_8_1_feather.
                             return "Stage_" + std::to_string(_info.param.world) + "_" + std::to_string(_info.param.stage) +
                                    (_info.param.feather ? "_feather" : "");
                         });

// The player's press during the show, as the device delivers it (the replay owns the injected input).
struct TakeOverCase {
    const char* what;
    SDL_Event event;
};
// googletest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the SDL_Event.
void PrintTo(const TakeOverCase& _c, std::ostream* _os) { *_os << _c.what; }

// Fills both the keycode and the scancode, so the press is complete whichever of the two the input
// system reads.
SDL_Event KeyPress(SDL_Keycode _sym, SDL_Scancode _code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = _sym;
    e.key.keysym.scancode = _code;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, so 0.8, 0.5 is right of
// centre at mid-height; InjectTouch() takes far larger figures such as 1500, 540.
SDL_Event FingerPress(float _x, float _y) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = 11;
    e.tfinger.x = _x;
    e.tfinger.y = _y;
    return e;
}

class ShowMeTakeOver : public ::testing::TestWithParam<TakeOverCase> {};

// Starts the show, lets it run until she moves, then sends one device press and expects it to do
// no more than end the show: one further restart, no held input left, and a normal tap to start
// her.
TEST_P(ShowMeTakeOver, APressEndsTheShowAndTheStageRestartsWithHerInControl) {
    ozla_test::TempDir data;
    StageRun run(data.path());
    ASSERT_TRUE(run.Enter(1, 0));
    run.Frames(30);
    int loads = 0;
    // Registered after Enter(), so the first load is not counted: 1 is the restart for the show
    // and 2 the restart after the press. The comparison adds 1 for this scene and 0 for others.
    const int token = run.engine().scenes().AddSceneLoadedListener([&](engine::Scene& _s, engine::LoadSceneMode) { loads += _s.name() == "Stage_1_0"; });
    // Searches again on each call because a restart replaces the entities. The search also finds
    // inactive ones, which the last check on this line needs.
    auto takeOverLine = [&] {
        engine::Entity* line = nullptr;
        run.engine().ForEachEntity([&](engine::Entity& _e) {
            if (_e.name() == "ShowMeTakeOverLine") line = &_e;
        });
        return line;
    };
    ASSERT_TRUE(ozla::ShowMe::Start());
    ASSERT_GT(run.FramesUntil([&] { return loads == 1; }, 60), 0);
    run.Frames(150);  // well into the run: she is moving under the solution's taps
    ASSERT_TRUE(ozla::ShowMe::Playing());
    ASSERT_TRUE(run.input().isPlaying());
    ASSERT_NE(takeOverLine(), nullptr);
    EXPECT_TRUE(takeOverLine()->activeSelf()) << "the way out is shown";
    ozla::Player* ghost = Heroine();
    ASSERT_NE(ghost, nullptr);
    ASSERT_TRUE(ghost->isActive());

    SDL_Event press = GetParam().event;
    run.input().HandleSdlEvent(press);
    run.Frames(1);
    EXPECT_FALSE(ozla::ShowMe::Playing()) << "the press ends the show";
    EXPECT_FALSE(run.input().isPlaying()) << "and the solution's input";
    ASSERT_GT(run.FramesUntil([&] { return loads == 2; }, 60), 0) << "the stage restarts";
    run.engine().scenes().RemoveSceneLoadedListener(token);
    run.Frames(120);
    // Still 2 after 120 more frames, so the press caused exactly one restart.
    EXPECT_EQ(loads, 2);
    ozla::Player* p = Heroine();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->entity().GetComponent<ozla::ShowMeMarks>(), nullptr) << "no ghost any more";
    EXPECT_FALSE(p->isActive()) << "she waits for the player's first tap; nothing the solution held carries over";
    ASSERT_NE(takeOverLine(), nullptr);
    EXPECT_FALSE(takeOverLine()->activeSelf());
    run.input().InjectTouch(9, engine::TouchAction::Down, {1500.f, 540.f});
    run.Frames(1);
    run.input().InjectTouch(9, engine::TouchAction::Up, {1500.f, 540.f});
    run.Frames(1);
    EXPECT_TRUE(p->isActive()) << "the player is in control";
    EXPECT_EQ(p->m_PlayerPrivateProperties.m_SpriteRenderer->color().a, 1.f);
    EXPECT_FALSE(ozla::AutoSaveController::SharedInstance().GetStagePassedInfo(1, 0));
}

INSTANTIATE_TEST_SUITE_P(Presses, ShowMeTakeOver,
                         ::testing::Values(TakeOverCase{"AnyKey", KeyPress(SDLK_q, SDL_SCANCODE_Q)},
                                           TakeOverCase{"Escape", KeyPress(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)},
                                           TakeOverCase{"Tap", FingerPress(0.8f, 0.5f)}),
                         [](const auto& _info) { return std::string(_info.param.what); });

TEST(HighContrast, TrapsAndTheFeatherAreOutlinedOnlyWhenAsked) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        ozla_test::TempDir data;
        StageRun run(data.path());
        ASSERT_TRUE(ozla::GameSettings::Current().SetAssist({.m_HighContrast = on}));
        ASSERT_TRUE(run.Enter(8, 1));  // a trap and a feather
        run.Frames(2);
        int rims = 0;
        run.engine().ForEachEntity([&](engine::Entity& _e) { rims += _e.name() == "HazardOutline"; });
        EXPECT_EQ(rims > 0, on);
        // The count includes the pit band, which is not named HazardOutline: 4 rims give 5, and
        // with the option off both are 0.
        EXPECT_EQ(ozla::HazardOutlines::lastCount(), on ? rims + 1 : 0) << "the outlines and the pit band";
    }
}

TEST(HighContrast, ThePitBandStaysAlongTheBottomOfAMovingCameraAndGoesWithTheStage) {
    ozla_test::TempDir data;
    StageRun run(data.path());
    ASSERT_TRUE(ozla::GameSettings::Current().SetAssist({.m_HighContrast = true}));
    ASSERT_TRUE(run.Enter(1, 0));
    run.Frames(2);
    auto bands = [&] {
        std::vector<engine::Entity*> found;
        run.engine().ForEachEntity([&](engine::Entity& _e) {
            if (_e.name() == "PitBand") found.push_back(&_e);
        });
        return found;
    };
    ASSERT_EQ(bands().size(), 1u);
    engine::Camera* camera = ozla::StageCamera::ViewCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera, engine::Camera::main()) << "the stage's own camera, not the backdrop's";
    const float half = camera->orthographicSize();
    // The camera moves as a follow camera would, up and along, in the middle of a frame.
    for (const glm::vec2 move : {glm::vec2(0.f, 3.5f), glm::vec2(6.f, -1.25f)}) {
        SCOPED_TRACE(move.x);
        // The moves add up: the camera ends 6 along and 3.5 - 1.25 = 2.25 up from its start.
        camera->transform().SetPosition(camera->transform().position() + glm::vec3(move, 0.f));
        run.Frames(1);
        const glm::vec3 at = camera->transform().position();
        const glm::vec3 band = bands().front()->transform().position();
        EXPECT_NEAR(band.x, at.x, 1e-4f);
        // orthographicSize() is half the view's height. With half = 5 and the camera at y = 3.5
        // the view ends at -1.5, and the band's centre lies half its own height above that.
        EXPECT_NEAR(band.y, at.y - half + ozla::PitBand::kHeight * 0.5f, 1e-4f) << "along the bottom of the view";
        EXPECT_NEAR(band.z, 0.f, 1e-4f) << "on the stage's plane";
    }
    ozla::Scenes::sharedInstance->ResetScene();
    run.Frames(5);
    EXPECT_EQ(bands().size(), 1u) << "the old stage's band went with it";
}

TEST(GameSpeed, ASolutionStretchedToTheSlowerClockStillReachesTheExitInProportion) {
    constexpr int kWorld = 3, kStage = 1;
    const std::string stored = SolutionFile(kWorld, kStage, "exit");
    // The speed is set before Enter() so the whole run uses one clock, and the limit of 4000
    // frames leaves room for the slower run. It returns a frame count, so its checks are EXPECT.
    auto frames = [&](int _percent, const std::string& _replay) {
        ozla_test::TempDir data;
        StageRun run(data.path());
        EXPECT_TRUE(ozla::GameSettings::Current().SetAssist({.m_GameSpeed = _percent}));
        EXPECT_TRUE(run.Enter(kWorld, kStage, _replay));
        const int serial = ozla::RunRecorder::LastRun().serial;
        return run.FramesUntil([&] { return ExitReachedIn(kWorld, kStage, serial); }, 4000);
    };
    const int normal = frames(100, stored);
    ASSERT_GT(normal, 0);

    // Every event moved to the frame that meets the same game time at 70 %.
    const auto solution = engine::Replay::Load(stored);
    ASSERT_TRUE(solution);
    engine::Replay slow;
    // Touch positions refer to this screen size, so it is copied along with the events.
    slow.SetScreenSize(solution->screenWidth(), solution->screenHeight());
    // At 70 % a frame carries 0.7 of the game time, so an event at frame 70 moves to 100 and one
    // at 100 to 142.86, rounded to 143.
    for (const auto& ev : solution->events()) slow.Add(static_cast<std::uint32_t>(std::lround(ev.frame / 0.7)), ev.event);
    ozla_test::TempDir folder;
    ASSERT_TRUE(slow.Save(folder.File("slow.replay")));
    const int slower = frames(70, folder.File("slow.replay"));
    ASSERT_GT(slower, 0) << "the stretched solution reaches the exit at 70 %";
    // 700 frames would become 1000; the tolerance of 2 absorbs the rounding of events to whole
    // frames.
    EXPECT_NEAR(slower, normal / 0.7, 2.0) << "and takes 1 / 0.7 as long";
}

TEST(ShowMeOffer, TheHudOffersItAfterThreeDeathsUntilTheFirstTap) {
    ozla_test::TempDir data;
    StageRun run(data.path());
    ASSERT_TRUE(run.Enter(1, 0));
    run.Frames(60);
    engine::Entity* offer = nullptr;
    run.engine().ForEachEntity([&](engine::Entity& _e) {
        if (_e.name() == "ShowMeOfferButton") offer = &_e;
    });
    ASSERT_NE(offer, nullptr) << "the stage GUI carries the offer";
    EXPECT_FALSE(offer->activeSelf()) << "not before three deaths";
    ASSERT_NE(ozla::AnalyticsManager::sharedInstance, nullptr);
    // Sets the death count directly; the following frames let the HUD notice it.
    ozla::AnalyticsManager::sharedInstance->SetDeads(ozla::ShowMe::kDeathsBeforeOffer);
    run.Frames(2);
    EXPECT_TRUE(offer->activeSelf()) << "offered after three deaths";
    run.input().InjectTouch(9, engine::TouchAction::Down, {1500.f, 540.f});
    run.Frames(1);
    run.input().InjectTouch(9, engine::TouchAction::Up, {1500.f, 540.f});
    run.Frames(2);
    EXPECT_FALSE(offer->activeSelf()) << "gone once she runs";
}
