/*
 * Checks when player input is held back and given again, and how owners of a time-scale hold
 * combine. Panel fades, overlay sweeps and the input manager each keep a hold of their own, and
 * input opens only once the last is gone. The tests start one or more of them on the shared
 * fixture, step frames or seconds to a point inside or past the effect, and ask InputOpen. Time
 * scale is global, so tests that depend on it set it themselves.
 */
#include <functional>

#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "game/player/input_gate.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/support/time_scale_holds.hpp"
#include "game/ui/framework/dissolve_panel_controller.hpp"
#include "game/ui/framework/main_menu_panels_controller_stand_alone.hpp"
#include "game/ui/framework/panels_animation.hpp"
#include "screens_fixture.hpp"

using engine::KeyCode;
using screens_test::ClickProbe;
using screens_test::ScreensFixture;

namespace {

using InputGateTest = ScreensFixture;

}  // namespace

TEST_F(InputGateTest, NothingCanBePressedWhileAPanelFadesIn) {
    // Switched off first so that the fade-in brings up a hidden panel.
    Find("Main")->SetActive(false);
    Panel("Main")->FadeInAnimation(false);
    Frame();
    EXPECT_FALSE(InputOpen());
    Press(KeyCode::Return);
    // Down and up go in separate frames, so that the button can see a whole tap.
    m_input->InjectTouch(0, engine::TouchAction::Down, {960.f, 640.f});  // over Accept
    Frame();
    m_input->InjectTouch(0, engine::TouchAction::Up, {960.f, 640.f});
    Frame();
    EXPECT_EQ(ClickProbe::s_clicks, 0) << "neither the shortcut nor a tap clicks during the fade-in";
    Seconds(0.6f);
    EXPECT_TRUE(InputOpen());
    // The same key that did nothing during the fade now clicks, so the zero above came from the
    // hold and not from a dead shortcut.
    Press(KeyCode::Return);
    EXPECT_EQ(ClickProbe::s_clicks, 1);
}

TEST_F(InputGateTest, EveryWayOutOfAFadeInLetsGoOfItsHold) {
    struct Case {
        const char* name;
        // The fixture comes in as an argument, so the table's lambdas need no captures.
        std::function<void(ScreensFixture&)> leave;
    };
    const Case cases[] = {
        {"stopped", [](ScreensFixture& _f) { _f.Panel("Options")->StopCoroutine(); }},
        {"replaced by a fade-out", [](ScreensFixture& _f) { _f.Panel("Options")->FadeOutAnimation(false); }},
        {"switched off", [](ScreensFixture& _f) { _f.Find("Options")->SetActive(false); }},
        {"destroyed", [](ScreensFixture& _f) { engine::Destroy(_f.Find("Options")); }},
    };
    // The order matters: the "destroyed" case removes Options for good and so has to be last, or
    // the assertion below would stop the following case.
    for (const Case& c : cases) {
        ASSERT_NE(Find("Options"), nullptr) << c.name;
        Panel("Options")->ShowPanel(true);
        // Five frames land inside the fade; the assertion below makes sure there is a hold to let
        // go of before the case leaves it.
        Frame(5);
        ASSERT_FALSE(InputOpen()) << c.name;
        c.leave(*this);
        Frame();
        EXPECT_TRUE(InputOpen()) << c.name;
        // Back to Main alone on screen.
        Seconds(0.6f);
        // Null after the "destroyed" case, hence the test before use.
        if (engine::Entity* options = Find("Options")) options->SetActive(false);
        while (Stack().Count() > 1) Stack().RemoveDelayPanel();
        Find("Main")->SetActive(true);
        Frame();
    }
}

TEST_F(InputGateTest, InputWaitsForTheLastOwnerAndASweepReleasesAfterItsEndAction) {
    bool ended = false;
    // Starts as true, the opposite of what is expected, so the check below passes only if the end
    // action ran and wrote it.
    bool openAtEnd = true;
    Overlay()->InitEffect(0, 0, false, [&] {
        ended = true;
        openAtEnd = InputOpen();
    }, true);
    Panel("Options")->ShowPanel(true);
    // At 0.7 s the fade is over and the sweep is not; the further 0.5 s takes the total to 1.2 s,
    // past the sweep's end.
    Seconds(0.7f);
    EXPECT_FALSE(Panel("Options")->IsActiveTranslation()) << "the fade-in is over";
    EXPECT_FALSE(InputOpen()) << "but the sweep still holds input";
    Seconds(0.5f);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(openAtEnd) << "the end action runs before input comes back";
    EXPECT_TRUE(InputOpen());
    EXPECT_TRUE(Overlay()->InvertEffect() == false);
}

TEST_F(InputGateTest, RealTimeSweepsEndWhilePausedGameTimeSweepsWait) {
    struct Case {
        const char* name;
        bool unscaled;
        bool endsWhilePaused;
    };
    const Case cases[] = {{"real time", true, true}, {"game time", false, false}};
    for (const Case& c : cases) {
        bool ended = false;
        // Set before the sweep starts, so that no game time passes for it until the scale returns
        // to 1.
        engine::Time::SetTimeScale(0.f);
        Overlay()->InitEffect(0, 0, false, [&] { ended = true; }, c.unscaled);
        // Frames still run at scale 0, and 1.5 s is more than a whole sweep. Only the sweep on
        // unscaled time can end here.
        Seconds(1.5f);
        EXPECT_EQ(ended, c.endsWhilePaused) << c.name;
        engine::Time::SetTimeScale(1.f);
        // The game-time sweep gets its full length now; the real-time one has already ended and
        // must simply stay ended.
        Seconds(1.2f);
        EXPECT_TRUE(ended) << c.name;
        EXPECT_TRUE(InputOpen()) << c.name;
    }
}

TEST_F(InputGateTest, AStoppedSweepLetsGoAndASceneSweepLoadsItsScene) {
    Overlay()->InitEffectToOtherScecne("Other", true);
    // Ten frames stop short of the sweep's end, so StopEffect interrupts it before the scene is
    // loaded.
    Frame(10);
    EXPECT_FALSE(InputOpen());
    Overlay()->StopEffect();
    Frame();
    EXPECT_TRUE(InputOpen());
    EXPECT_EQ(ActiveSceneName(), "Menu");

    engine::Time::SetTimeScale(0.f);
    // The same overlay is used again after being stopped, so this also shows that a stopped sweep
    // does not block the next one.
    Overlay()->InitEffectToOtherScecne("Other", true);
    Seconds(1.2f);
    EXPECT_EQ(ActiveSceneName(), "Other") << "a paused menu still leaves through a real-time sweep";
    EXPECT_FALSE(ozla::InputGate::Held());
}

TEST_F(InputGateTest, WithoutAnOverlayTheSceneLoadsAtOnce) {
    engine::Destroy(Find("Overlay"));
    // Destruction takes effect with the frame; the assertion after it confirms that no overlay is
    // left to cover the load.
    Frame();
    ASSERT_EQ(Overlay(), nullptr);
    ozla::DissolvePanelController::LoadSceneCovered("Other", true);
    Frame(2);
    EXPECT_EQ(ActiveSceneName(), "Other");
}

TEST_F(InputGateTest, ManagerBlockControlIsAHoldOfItsOwn) {
    Input().BlockControl(true);
    Panel("Options")->ShowPanel(true);
    Seconds(0.6f);
    // Both holds were taken, the manager's first. The panel's goes after 0.6 s, and input stays
    // shut until BlockControl(false) drops the other.
    EXPECT_FALSE(InputOpen()) << "the fade's end leaves the manager's hold";
    Input().BlockControl(false);
    EXPECT_TRUE(InputOpen());
}

TEST_F(InputGateTest, TimeScaleIsTheSmallestHeldAndOneWhenNobodyHolds) {
    engine::Time::SetTimeScale(1.f);
    // Two independent owners: with hint at 0.05 the scale is 0.05, with pause at 0 as well it is
    // the smaller, 0. PauseHeld turns true only with the second, so a mere slow-down does not
    // count as a pause.
    ozla::TimeScaleHolds::Hold pause, hint;
    hint.Set(0.05f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.05f);
    EXPECT_FALSE(ozla::TimeScaleHolds::PauseHeld());
    pause.Set(0.f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(ozla::TimeScaleHolds::PauseHeld());
    hint.Release();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f) << "a hint ending under a pause leaves the pause";
    {
        // The move hands the hold to the inner object. It is released when that object dies at the
        // end of the block, and the emptied pause keeps nothing held.
        ozla::TimeScaleHolds::Hold moved = std::move(pause);
        EXPECT_TRUE(ozla::TimeScaleHolds::PauseHeld());
    }
    EXPECT_FALSE(ozla::TimeScaleHolds::Held()) << "a hold goes with its owner";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
}
