/*
 * Runs a small headless game from scene files written by the fixture and checks the two stage HUDs
 * through their visible effects. Building a HudGame writes the build list and the scenes, then
 * starts "Stage"; a test finds entities by name, sends keys or changes game state, steps frames
 * and reads the result. Pause presses travel from the key through the HUD's button to PauseProbe,
 * whose static counter the tests read. The counter, the time scale and the shared instances are
 * global, so each test builds its own game before touching them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input_system.hpp"
#include "engine/io/file_system.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/text.hpp"
#include "game/game_types.hpp"
#include "game/progress/logic_game.hpp"
#include "game/support/time_scale_holds.hpp"
#include "game/ui/framework/main_menu_panels_controller_stand_alone.hpp"
#include "game/ui/framework/panels_animation.hpp"
#include "game/ui/hud/hud_panel.hpp"
#include "../scene_game.hpp"

using namespace engine;
using namespace ozla;

namespace {

/// Counts presses of the HUD's pause button.
class PauseProbe : public Behaviour {
public:
    // Static because the scene loader creates the component: a test can read the count without
    // looking the instance up.
    static int s_presses;
    void Pressed() { ++s_presses; }
};
int PauseProbe::s_presses = 0;

// A headless lockstep game whose build list is "Tutorial1_1", "Stage" (the desktop HUD with its pause button, the
// level-design HUD and the game's input layer and LogicGame) and "Next".
class HudGame : public ozla_test::SceneGame {
public:
    HudGame() {
        // HudGame is built several times in one process, for instance once per key in the first
        // test, but the types go into a registry shared by the process. The flag keeps
        // registration to the first construction.
        static bool registered = false;
        if (!registered) {
            registered = true;
            RegisterAllTypes();
            // The two strings are the names the Stage scene uses: "PauseProbe" as a component type
            // and "Pressed" as the op in the button's m_OnClick. Renaming either here means
            // changing the JSON too.
            TypeRegistry::Get().AddComponent<PauseProbe>("PauseProbe").Op("Pressed", &PauseProbe::Pressed);
        }
        // The counter outlives the game that raised it, so it goes back to zero before the new
        // scene can press anything.
        PauseProbe::s_presses = 0;
        Screen::SetSize(1920, 1080);
        FileSystem::CreateDirectories(m_assets.File("scenes"));
        FileSystem::WriteFile(m_assets.File("scenes/build.json"), R"({"scenes": ["Tutorial1_1", "Stage", "Next"]})");
        // Next and Tutorial1_1 stay empty because the tests only ask which scene is active, never
        // what it holds.
        FileSystem::WriteFile(m_assets.File("scenes/Next.scene.json"), R"({"entities": []})");
        FileSystem::WriteFile(m_assets.File("scenes/Tutorial1_1.scene.json"), R"({"entities": []})");
        // References go by id: the Pause button calls the PauseProbe on entity 2, and HudPanel's
        // three text fields point at entities 7, 8 and 9. Both HUDs are children of the Canvas, so
        // keeping the Canvas keeps them as well.
        FileSystem::WriteFile(m_assets.File("scenes/Stage.scene.json"), R"({"entities": [
  {"id": 1, "name": "EventSystem", "tag": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"id": 2, "name": "Managers", "components": [{"type": "OwnInputManager"}, {"type": "LogicGame"}, {"type": "PauseProbe"},
                                                {"type": "MainMenuPanelsController_StandAlone"}]},
  {"id": 3, "name": "Canvas", "tag": "Canvas", "components": [{"type": "Canvas"}]},
  {"id": 4, "name": "StageHUD", "parent": 3, "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"m_Color": "#ffffff00"}},
    {"type": "PanelsAnimation"}, {"type": "StageHUDPanel"}]},
  {"id": 5, "name": "Pause", "parent": 4, "components": [{"type": "RectTransform"}, {"type": "Image"},
    {"type": "Button", "fields": {"m_OnClick": [{"target": {"component": [2, "PauseProbe"]}, "op": "Pressed"}]}}]},
  {"id": 6, "name": "TextHUD", "parent": 3, "components": [{"type": "RectTransform"},
    {"type": "HudPanel", "fields": {"m_LivesText": {"component": [7, "Text"]}, "m_LevelText": {"component": [8, "Text"]},
                                    "m_snowflakesText": {"component": [9, "Text"]}}}]},
  {"id": 7, "name": "Lives", "parent": 6, "components": [{"type": "RectTransform"}, {"type": "Text"}]},
  {"id": 8, "name": "Level", "parent": 6, "components": [{"type": "RectTransform"}, {"type": "Text"}]},
  {"id": 9, "name": "Snowflakes", "parent": 6, "components": [{"type": "RectTransform"}, {"type": "Text"}]}
]})");
        // Must come last, since it reads the files written above.
        EXPECT_TRUE(Start("Stage"));
    }
    // The results are dereferenced unchecked: the name must belong to a live entity with a Text,
    // or the test crashes instead of failing.
    std::string TextOf(const std::string& _name) const { return Named(_name)->GetComponent<Text>()->text(); }
    std::string ActiveScene() const { return m_engine->scenes().GetActiveScene()->name(); }

};

TEST(StageHud, OpensAsTheFirstPanelAndTheOptionsInputPressesPauseOnceItsFadeIsOver) {
    // A new game for each key gives each one a running fade and a count of zero.
    for (KeyCode key : {KeyCode::Escape, KeyCode::P}) {
        HudGame g;
        auto* panel = g.Named("StageHUD")->GetComponent<PanelsAnimation>();
        EXPECT_TRUE(g.Named("StageHUD")->activeSelf());
        EXPECT_TRUE(panel->IsActiveTranslation()) << "the HUD fades in as the stage opens";
        EXPECT_EQ(MainMenuPanelsController_StandAlone::sharedInstance->Top(), panel);
        EXPECT_EQ(MainMenuPanelsController_StandAlone::sharedInstance->Count(), 1u);
        g.Press(key);
        EXPECT_EQ(PauseProbe::s_presses, 0) << "ignored while its own fade runs";
        // Long enough for the opening fade to finish; the assertion below stops the test if it has
        // not, as the next press would prove nothing.
        g.Seconds(0.6f);
        ASSERT_FALSE(panel->IsActiveTranslation());
        g.Press(key);
        EXPECT_EQ(PauseProbe::s_presses, 1);
        g.Press(KeyCode::Space);
        EXPECT_EQ(PauseProbe::s_presses, 1) << "only the options input pauses";
    }
}

TEST(StageHud, SwitchingOnGivesFullSpeedBackOnlyWhenNoPauseIsHeld) {
    HudGame g;
    Entity* hud = g.Named("StageHUD");
    g.Seconds(0.6f);
    // The HUD has to be off first, so that SetActive(true) below is a real switch-on.
    hud->SetActive(false);
    {
        // The block bounds the pause: the hold lets go when it is destroyed at the closing brace.
        // The HUD is switched off again before that, ready for the second switch-on.
        TimeScaleHolds::Hold pause;
        pause.Set(0.f);
        hud->SetActive(true);
        EXPECT_EQ(Time::timeScale(), 0.f) << "a pause still held keeps the game still";
        hud->SetActive(false);
    }
    Time::SetTimeScale(0.3f);  // a stale scale from before the stage
    // No hold is left here, so switching on replaces the 0.3 with 1.
    hud->SetActive(true);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST(TextHud, ShowsLivesLevelAndSnowflakesAndFollowsTheirChanges) {
    HudGame g;
    LogicGame& game = *LogicGame::SharedInstance;
    EXPECT_EQ(g.TextOf("Lives"), "3");
    EXPECT_EQ(g.TextOf("Level"), "Level: Stage");
    EXPECT_EQ(g.TextOf("Snowflakes"), "0");
    game.m_Lives = 2;
    game.m_playerStats.copitos = 14;
    // The new values reach the labels during a frame, not at the assignment.
    g.Frame();
    EXPECT_EQ(g.TextOf("Lives"), "2");
    EXPECT_EQ(g.TextOf("Snowflakes"), "14");
}

TEST(TextHud, NextSceneIsALevelDesignShortcutThatWrapsToTheFirstTutorial) {
    struct Case {
        bool levelDesign;
        const char* from;
        const char* to;
    };
    // In the build list Stage is followed by Next, and Next is last, so the shortcut wraps to the
    // first entry, Tutorial1_1. The first row has level design off, and the call must leave Stage
    // active.
    const Case cases[] = {{false, "Stage", "Stage"}, {true, "Stage", "Next"}, {true, "Next", "Tutorial1_1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        HudGame g;
        auto* hud = g.Named("TextHUD")->GetComponent<HudPanel>();
        LogicGame::SharedInstance->m_LevelDesign = c.levelDesign;
        // Wrapped in std::string to compare the characters; two const char* would compare
        // addresses.
        if (std::string(c.from) != "Stage") {
            // Keep the HUD across the load, as a level-design set-up does, to press it on the last scene.
            DontDestroyOnLoad(*g.Named("Canvas"));
            g.m_engine->scenes().LoadScene(c.from);
            g.Frame();
        }
        // The pointer was taken before any load and is still valid, because TextHUD hangs under
        // the Canvas that was kept.
        hud->NextScene();
        g.Frame();
        EXPECT_EQ(g.ActiveScene(), c.to);
    }
}

}  // namespace
