/*
 * Drives a tutorial hint panel through a small scene written to disk and checks its effect on the
 * game speed, the controls and its start and end callbacks. Showing the hint slows the game and
 * holds the controls; the matching gesture, a time-out or an outside call ends it, and both must
 * then be given back. HintGame builds the scene and steps time, while HintProbe counts the
 * callbacks in static counters that each new HintGame resets. A last test checks which move a hint
 * volume is taken to teach.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input_system.hpp"
#include "engine/io/file_system.hpp"
#include "engine/platform/screen.hpp"
#include "game/game_types.hpp"
#include "game/player/input_gate.hpp"
#include "game/support/time_scale_holds.hpp"
#include "game/ui/tutorial/tutorial_hint_volumes.hpp"
#include "game/ui/tutorial/tutorial_panel_controller.hpp"
#include "../scene_game.hpp"

using namespace engine;
using namespace ozla;

namespace {

/// Counts the hint's start and end callbacks.
class HintProbe : public Behaviour {
public:
    // Static, so the tests can read the counts without finding the component, even once the hint
    // is hidden or destroyed.
    static int s_starts, s_ends;
    void Started() { ++s_starts; }
    void Ended() { ++s_ends; }
};
int HintProbe::s_starts = 0;
int HintProbe::s_ends = 0;

// A headless lockstep game (60 frames a second) with the input layer and one hint panel of the given gesture,
// hidden at start, with the default timings (5 % speed, controls held 1 s, closes itself after 3 s).
class HintGame : public ozla_test::SceneGame {
public:
    explicit HintGame(TutorialType _type, bool _stopTime = false, bool _panelActive = true) {
        // The type registry outlives a single game, and many tests build several, so the types are
        // registered only once per process.
        static bool registered = false;
        if (!registered) {
            registered = true;
            RegisterAllTypes();
            TypeRegistry::Get().AddComponent<HintProbe>("HintProbe").Op("Started", &HintProbe::Started).Op("Ended", &HintProbe::Ended);
        }
        // Creating a second HintGame wipes the counts of the first, so a test has to check them
        // before it builds another.
        HintProbe::s_starts = HintProbe::s_ends = 0;
        Screen::SetSize(1920, 1080);
        FileSystem::CreateDirectories(m_assets.File("scenes"));
        FileSystem::WriteFile(m_assets.File("scenes/build.json"), R"({"scenes": ["Hint"]})");
        const std::string type = std::to_string(static_cast<int>(_type));
        // The events reach HintProbe through entity id 1, so that id has to match the first
        // entity. Gesture starts inactive on purpose, to prove that showing the panel also
        // activates its children.
        FileSystem::WriteFile(m_assets.File("scenes/Hint.scene.json"), R"({"entities": [
  {"id": 1, "name": "Input", "components": [{"type": "OwnInputManager"}, {"type": "HintProbe"}]},
  {"id": 2, "name": "Canvas", "tag": "Canvas", "components": [{"type": "Canvas"}]},
  {"id": 3, "name": "Hint", "parent": 2, "active": )" + std::string(_panelActive ? "true" : "false") + R"(, "components": [{"type": "RectTransform"}, {"type": "Image"},
    {"type": "TutorialPanelController", "fields": {"m_tutorialType": )" + type + R"(, "m_stopTime": )" +
                                                   (_stopTime ? "true" : "false") + R"(,
      "m_onStartEvents": [{"target": {"component": [1, "HintProbe"]}, "op": "Started"}],
      "m_onEndEvents": [{"target": {"component": [1, "HintProbe"]}, "op": "Ended"}]}}]},
  {"id": 4, "name": "Gesture", "parent": 3, "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}
]})");
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(Start("Hint"));
    }
    Entity* HintEntity() const { return Named("Hint"); }
    TutorialPanelController& Hint() const { return *HintEntity()->GetComponent<TutorialPanelController>(); }
    // Looks the entity up anew and accepts that it may be gone, so a destroyed hint simply counts
    // as not shown. Hint() has no such check and needs the entity to exist.
    bool Shown() const { return HintEntity() && HintEntity()->activeSelf(); }
    static float Scale() { return Time::timeScale(); }

};

TEST(TutorialHint, StartsHiddenAndShowingSlowsTheGameAndHoldsTheControlsForItsSecond) {
    HintGame g(TutorialType::Tap);
    EXPECT_FALSE(g.Shown());
    EXPECT_EQ(HintGame::Scale(), 1.f);

    g.Hint().SetVisible(true);
    EXPECT_TRUE(g.Shown());
    EXPECT_TRUE(g.Named("Gesture")->activeSelf()) << "showing the panel shows its children";
    EXPECT_EQ(HintProbe::s_starts, 1);
    EXPECT_FLOAT_EQ(HintGame::Scale(), 0.05f);
    EXPECT_TRUE(InputGate::Held());
    // The blocked second runs on unscaled time: 0.9 s is still inside it and 1.1 s is past it,
    // although at 5 % speed only about 0.055 s of game time have gone by.
    g.Seconds(0.9f);
    EXPECT_TRUE(InputGate::Held());
    EXPECT_FALSE(g.Hint().IsUnblocked());
    g.Seconds(0.2f);
    EXPECT_FALSE(InputGate::Held()) << "the controls come back after the blocked second";
    EXPECT_TRUE(g.Hint().IsUnblocked());
    EXPECT_FLOAT_EQ(HintGame::Scale(), 0.05f) << "the game stays slow until the gesture or the time-out";
}

TEST(TutorialHint, AHintShownBeforeItsFirstFrameStaysShown) {
    // The panel is inactive in the scene, so its first frame comes only after its trigger showed it.
    HintGame g(TutorialType::Tap, false, false);
    g.Hint().SetVisible(true);
    // A panel that is active in the scene hides itself at its start. Here that start comes after
    // SetVisible(true) and must not undo it.
    g.Frame(2);
    EXPECT_TRUE(g.Shown());
    EXPECT_FLOAT_EQ(HintGame::Scale(), 0.05f);
}

TEST(TutorialHint, OnlyItsOwnGestureClosesItAndOnlyOnceTheControlsAreBack) {
    struct Case {
        TutorialType type;
        KeyCode right;
        KeyCode wrong1, wrong2;
    };
    const Case cases[] = {
        {TutorialType::Tap, KeyCode::Space, KeyCode::UpArrow, KeyCode::DownArrow},
        {TutorialType::SliceUp, KeyCode::UpArrow, KeyCode::Space, KeyCode::DownArrow},
        {TutorialType::SliceDown, KeyCode::DownArrow, KeyCode::Space, KeyCode::UpArrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        HintGame g(c.type);
        g.Hint().SetVisible(true);
        g.Seconds(0.3f);
        g.Press(c.right);
        EXPECT_TRUE(g.Shown()) << "a gesture inside the blocked second does not close it";
        // Brings the clock to about 1.1 s, past the blocked second but well before the time-out at
        // 3 s, so from here on only a gesture can close the hint.
        g.Seconds(0.8f);
        g.Press(c.wrong1);
        g.Press(c.wrong2);
        // Also shows that the early right gesture was dropped, not kept until the controls came
        // back.
        EXPECT_TRUE(g.Shown()) << "another gesture does not close it";
        EXPECT_EQ(HintProbe::s_ends, 0);
        g.Press(c.right);
        EXPECT_FALSE(g.Shown());
        EXPECT_EQ(HintProbe::s_ends, 1);
        EXPECT_EQ(HintGame::Scale(), 1.f) << "closing gives the full speed back at once";
    }
}

TEST(TutorialHint, TimeOutEasesBackLinearlyAndEndsOnExactlyFullSpeed) {
    HintGame g(TutorialType::SliceDown);
    g.Hint().SetVisible(true);
    g.Seconds(3.f);
    EXPECT_TRUE(g.Shown());
    float last = HintGame::Scale();
    int rising = 0;
    // The bound of 30 frames ends the loop even if the hint never closes; the check after it then
    // fails.
    while (g.Shown() && rising < 30) {
        g.Frame();
        // The scale is compared only while the hint is up, because the frame that closes it
        // already writes 1.
        if (g.Shown()) {
            EXPECT_GE(HintGame::Scale(), last);
            EXPECT_LT(HintGame::Scale(), 1.f);
            last = HintGame::Scale();
        }
        ++rising;
    }
    EXPECT_FALSE(g.Shown());
    // A quarter of a second is 15 frames at 60 a second, plus the one that closes the hint.
    EXPECT_NEAR(rising, 16, 2) << "the ease takes a quarter of a second";
    EXPECT_EQ(HintGame::Scale(), 1.f) << "the ease writes its end value";
    EXPECT_EQ(HintProbe::s_ends, 1);

    // Halfway through the ease the scale is halfway between the slow value and 1.
    HintGame h(TutorialType::Tap);
    h.Hint().SetVisible(true);
    h.Seconds(3.f + 0.125f);
    // The scale should be 0.05 + 0.95 * 0.5 = 0.525. One frame of the ease moves it by 0.95 / 15,
    // about 0.063, so the tolerance allows roughly one frame either way.
    EXPECT_NEAR(HintGame::Scale(), 0.05f + 0.95f * 0.5f, 0.07f);
}

TEST(TutorialHint, StopTimeVariantGoesBackToFullSpeedAtOnceAtItsTimeOut) {
    HintGame g(TutorialType::Tap, true);
    g.Hint().SetVisible(true);
    EXPECT_FLOAT_EQ(HintGame::Scale(), 0.05f);
    g.Seconds(2.9f);
    EXPECT_FLOAT_EQ(HintGame::Scale(), 0.05f);
    // At 3.1 s the ordinary hint would still be easing back, until about 3.25 s; this variant must
    // already be closed at full speed.
    g.Seconds(0.2f);
    EXPECT_FALSE(g.Shown());
    EXPECT_EQ(HintGame::Scale(), 1.f);
}

TEST(TutorialHint, EveryWayOutInsideTheBlockedSecondGivesTheControlsAndSpeedBack) {
    enum class Out { Gesture, Hidden, Deactivated, Destroyed, Stopped };
    for (Out out : {Out::Hidden, Out::Deactivated, Out::Destroyed, Out::Stopped}) {
        // The trace prints the enumerator's number: 1 hidden, 2 deactivated, 3 destroyed, 4
        // stopped.
        SCOPED_TRACE(static_cast<int>(out));
        HintGame g(TutorialType::Tap);
        g.Hint().SetVisible(true);
        g.Seconds(0.3f);
        ASSERT_TRUE(InputGate::Held());
        switch (out) {
            case Out::Hidden: g.Hint().SetVisible(false); break;
            case Out::Deactivated: g.HintEntity()->SetActive(false); break;
            case Out::Destroyed: Destroy(g.HintEntity()); break;
            case Out::Stopped: g.Hint().StopTutorialCoroutine(); break;
            case Out::Gesture: break;
        }
        // One frame lets the way out take effect. Only about 0.3 s have passed, so a release seen
        // now cannot come from the blocked second running out.
        g.Frame();
        EXPECT_FALSE(InputGate::Held()) << "the controls are released";
        if (out == Out::Stopped) {
            // The hint stays up without its clock, but its gesture can still close it.
            EXPECT_TRUE(g.Shown());
            // Longer than the 3 s time-out, so a routine still running would have closed the hint
            // by now.
            g.Seconds(5.f);
            EXPECT_TRUE(g.Shown());
            g.Press(KeyCode::Space);
            EXPECT_FALSE(g.Shown());
        }
        EXPECT_EQ(HintGame::Scale(), 1.f);
    }
}

TEST(TutorialHint, WaitsWhileAPauseHoldsTheGameAndNeverLiftsThePause) {
    HintGame g(TutorialType::Tap);
    g.Hint().SetVisible(true);
    g.Seconds(2.5f);
    {
        // The hold lasts until the end of this block. While the hint asks for 0.05 and the pause
        // for 0, the pause has to win.
        TimeScaleHolds::Hold pause;
        pause.Set(0.f);
        g.Seconds(5.f);
        EXPECT_EQ(HintGame::Scale(), 0.f) << "the pause stays in force";
        EXPECT_TRUE(g.Shown()) << "the hint's clock waits under the pause";
        g.Press(KeyCode::Space);
        EXPECT_TRUE(g.Shown()) << "a tap on the pause screen is not the hint's gesture";
    }
    EXPECT_FLOAT_EQ(HintGame::Scale(), 0.05f) << "after the pause the hint goes on where it was";
    // 2.5 s before the pause and 0.4 s after it make 2.9 s, just short of the time-out. Had the 5
    // s of pause counted, the hint would be closed.
    g.Seconds(0.4f);
    EXPECT_TRUE(g.Shown());
    {
        // A pause taken during the ease back.
        g.Seconds(0.2f);
        ASSERT_TRUE(g.Shown());
        const float easing = HintGame::Scale();
        EXPECT_GT(easing, 0.05f);
        TimeScaleHolds::Hold pause;
        pause.Set(0.f);
        g.Seconds(1.f);
        EXPECT_EQ(HintGame::Scale(), 0.f);
        EXPECT_TRUE(g.Shown());
    }
    // Covers the rest of the ease, about 0.15 s, which resumes once the pause is released.
    g.Seconds(0.5f);
    EXPECT_FALSE(g.Shown());
    EXPECT_EQ(HintGame::Scale(), 1.f);
}

TEST(TutorialHint, ShowingAgainRestartsTheOneRoutineInsteadOfAddingASecond) {
    HintGame g(TutorialType::Tap);
    g.Hint().SetVisible(true);
    g.Seconds(2.f);
    g.Hint().SetVisible(true);
    EXPECT_EQ(HintProbe::s_starts, 2);
    // 3.5 s after the first showing but only 1.5 s after the second: a first routine left running
    // would have closed the hint at about 3.25 s.
    g.Seconds(1.5f);
    EXPECT_FLOAT_EQ(HintGame::Scale(), 0.05f) << "no earlier routine eases the scale back";
    EXPECT_TRUE(g.Shown());
    // 3.3 s after the second showing, just past its time-out and ease.
    g.Seconds(1.8f);
    EXPECT_FALSE(g.Shown());
    EXPECT_EQ(HintGame::Scale(), 1.f);
    EXPECT_EQ(HintProbe::s_ends, 1) << "one end, from the one routine";
}

}  // namespace

namespace {

// The order of the arguments is that of the columns in the table below: jump, double jump, wall
// jump, climb, duck.
PlayerHabilities Moves(bool _jump, bool _double, bool _wall, bool _climb, bool _duck) {
    PlayerHabilities h;
    h.m_Jump = _jump;
    h.m_DoubleJump = _double;
    h.m_WallJump = _wall;
    h.m_Climb = _climb;
    h.m_Duck = _duck;
    return h;
}

TEST(TutorialHintVolumes, EachVolumeGetsTheHintOfTheMoveItTeaches) {
    // The taught move is the one granted but not yet owned: granting jump and double jump to a
    // player with jump alone teaches the double jump. In the first row both sets are just jump,
    // and the answer is still jump; with nothing granted it is None.
    struct Case {
        const char* stage;
        PlayerHabilities grants, has;
        TaughtMove taught;
    };
    // The tutorial's five lessons and the three lessons between story worlds, as the stages have them.
    const Case cases[] = {
        {"first steps: jump", Moves(1, 0, 0, 0, 0), Moves(1, 0, 0, 0, 0), TaughtMove::Jump},
        {"first steps: double jump", Moves(1, 1, 0, 0, 0), Moves(1, 0, 0, 0, 0), TaughtMove::DoubleJump},
        {"first steps: wall jump", Moves(1, 1, 1, 0, 0), Moves(1, 1, 0, 0, 0), TaughtMove::WallJump},
        {"first steps: climb", Moves(1, 1, 1, 1, 0), Moves(1, 1, 1, 0, 0), TaughtMove::Climb},
        {"first steps: duck", Moves(1, 1, 1, 1, 1), Moves(1, 1, 1, 1, 0), TaughtMove::Duck},
        {"lesson of the wind", Moves(1, 1, 1, 0, 0), Moves(1, 0, 1, 0, 0), TaughtMove::DoubleJump},
        {"lesson of the stone", Moves(1, 1, 1, 1, 0), Moves(1, 1, 1, 0, 0), TaughtMove::Climb},
        {"nothing granted", Moves(0, 0, 0, 0, 0), Moves(1, 1, 1, 1, 1), TaughtMove::None},
    };
    for (const Case& c : cases) EXPECT_EQ(TutorialHintVolumes::Taught(c.grants, c.has), c.taught) << c.stage;
}

}  // namespace
