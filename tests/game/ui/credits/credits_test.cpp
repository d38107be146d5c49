/*
 * Tests the credits controller on its own, in a tiny game whose scene files are written to a
 * temporary folder. The constructor writes the build list and scenes, starts the engine on them,
 * adds input, sets the completion flags and loads the credits last. The tests then step an exact
 * number of frames, with or without a press, and compare the active scene's name. The credits last
 * 2 s, or 120 frames, so the frame counts fall just before or just after that point.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input_system.hpp"
#include "engine/io/file_system.hpp"
#include "engine/platform/screen.hpp"
#include "game/game_types.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/level_properties.hpp"
#include "game/ui/credits/credits_controller.hpp"
#include "support/temp_dir.hpp"

using namespace engine;
using namespace ozla;

namespace {

enum class Press { None, Touch, Accept, Back };

// A headless game whose build list holds "Credits" (a credits controller lasting 2 s), "MainMenu" and "Congrats";
// the input layer persists, and the save is a fresh record in the temporary data folder.
class CreditsGame {
public:
    CreditsGame(bool _complete, bool _shown, bool _withCongrats = true, bool _withOverlay = false) {
        RegisterAllTypes();
        // Screen size and the vertical-level flag are global state, so they are set here rather
        // than inherited from whichever test ran before.
        Screen::SetSize(1920, 1080);
        LevelProperties::isVerticalLevel = false;
        FileSystem::CreateDirectories(m_assets.File("scenes"));
        // The list is left open here and closed by one of the two endings below. Without the
        // congratulations, both the list entry and the scene file are left out.
        std::string list = R"({"scenes": ["Credits", "MainMenu")";
        list += _withCongrats ? R"(, "Congrats"]})" : "]}";
        FileSystem::WriteFile(m_assets.File("scenes/build.json"), list);
        // Starts with a comma because it is spliced in after the first entity, before the closing
        // brackets.
        const std::string overlay = R"(, {"id": 2, "name": "Overlay", "components": [{"type": "Image"},
            {"type": "DissolvePanelController", "fields": {"m_timeToDissapear": 0.5}}]})";
        FileSystem::WriteFile(m_assets.File("scenes/Credits.scene.json"), R"({"entities": [{"id": 1, "name": "Credits",
            "components": [{"type": "CreditsController", "fields": {"m_CreditsDuration": 2}}]})" + (_withOverlay ? overlay : "") + "]}");
        FileSystem::WriteFile(m_assets.File("scenes/MainMenu.scene.json"), R"({"entities": []})");
        if (_withCongrats) FileSystem::WriteFile(m_assets.File("scenes/Congrats.scene.json"), R"({"entities": []})");

        m_engine = std::make_unique<Engine>(EngineConfig{.assetPath = m_assets.path(), .dataPath = m_data.path(), .lockstep = true, .headless = true});
        m_input = m_engine->AddSystem(std::make_unique<InputSystem>(InputSettings{.useDevices = false}));
        m_engine->CreateEntity("Input")->AddComponent<OwnInputManager>();
        AutoSaveController& save = AutoSaveController::SharedInstance();
        save.SetDataFolder({});
        save.AuxLoadInfo({});
        // The flags must be in the save before the credits load and decide where to go next.
        save.UpdateComplete100x100(_complete, false);
        save.UpdateComplete100x100Show(_shown, false);
        m_engine->scenes().LoadScene("Credits");
    }
    std::string Active() const {
        Scene* s = m_engine->scenes().GetActiveScene();
        return s ? s->name() : "";
    }
    // Looks the entity up anew on each call and gives null once it is gone, so the result should
    // not be kept across a scene change.
    CreditsController* Controller() const {
        Entity* e = m_engine->Find("Credits");
        return e ? e->GetComponent<CreditsController>() : nullptr;
    }
    void Run(int _frames) { m_engine->RunFrames(_frames); }
    // Sends only the down half of a press. That is enough here because no game in these tests is
    // given more than one.
    void Give(Press _press) {
        switch (_press) {
            case Press::None: break;
            case Press::Touch: m_input->InjectTouch(0, TouchAction::Down, {1500.f, 500.f}); break;
            case Press::Accept: m_input->InjectKey(KeyCode::Return, true); break;
            case Press::Back: m_input->InjectKey(KeyCode::Backspace, true); break;
        }
    }

private:
    // Declared before the engine, so the folders are destroyed after it and still exist while it
    // shuts down.
    ozla_test::TempDir m_assets, m_data;
    std::unique_ptr<Engine> m_engine;
    // Points to a system that the engine owns; valid only as long as m_engine is.
    InputSystem* m_input = nullptr;
};

}  // namespace

TEST(Credits, EndOnTheFirstPressOrWhenTheirTimeIsUp) {
    struct Case {
        const char* name;
        bool complete, shown;
        Press press;  // given after half a second
        const char* next;
    };
    const Case cases[] = {
        {"story only, watched to the end", false, false, Press::None, "MainMenu"},
        {"story only, a touch", false, false, Press::Touch, "MainMenu"},
        {"100 % already congratulated, accept", true, true, Press::Accept, "MainMenu"},
        {"100 % not yet congratulated, back", true, false, Press::Back, "Congrats"},
        {"100 % not yet congratulated, watched to the end", true, false, Press::None, "Congrats"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreditsGame g(c.complete, c.shown);
        ASSERT_NE(g.Controller(), nullptr);
        g.Run(30);
        EXPECT_EQ(g.Active(), "Credits");
        if (c.press != Press::None) {
            g.Give(c.press);
            g.Run(1);
            // This scene has no overlay, so a single frame must both notice the press and change
            // the scene.
            EXPECT_EQ(g.Active(), c.next) << "the frame of the press";
            continue;
        }
        // 30 + 88 = 118 frames, or about 1.97 s, is just short of the 2 s. The three frames after
        // that make 121 and pass it.
        g.Run(88);
        EXPECT_EQ(g.Active(), "Credits");
        EXPECT_NEAR(g.Controller()->l_timer, 118.f / 60.f, 1e-3f);
        g.Run(3);
        EXPECT_EQ(g.Active(), c.next);
    }
}

TEST(Credits, TheSceneOverlayCoversTheWayToTheCongratulationsEvenWhilePaused) {
    CreditsGame g(true, false, true, true);
    // With time stopped, both the press and the sweep that follows have to work without scaled
    // time.
    Time::SetTimeScale(0.f);
    g.Run(10);
    g.Give(Press::Touch);
    g.Run(1);
    EXPECT_TRUE(g.Controller()->Finished());
    // The overlay's 0.5 s is 30 frames. This brings the count since the press to 26, still inside
    // the sweep, and the next ten bring it to 36, past its end.
    g.Run(25);
    EXPECT_EQ(g.Active(), "Credits") << "still sweeping";
    g.Run(10);
    EXPECT_EQ(g.Active(), "Congrats");
}

TEST(Credits, PausedTheyWaitForAPressAndWithoutCongratsTheMenuFollows) {
    CreditsGame paused(false, false);
    Time::SetTimeScale(0.f);
    // 400 frames are over 6 s, three times the credits' length, so a timer on real time would have
    // ended them.
    paused.Run(400);
    EXPECT_EQ(paused.Active(), "Credits");
    paused.Give(Press::Touch);
    paused.Run(1);
    EXPECT_EQ(paused.Active(), "MainMenu");

    // These flags would normally lead to the congratulations, but that scene is not in the build
    // list, so the menu must follow. The 125 frames pass the 2 s mark only if time runs at normal
    // speed again in the new game.
    CreditsGame missing(true, false, false);
    missing.Run(125);
    EXPECT_EQ(missing.Active(), "MainMenu");
}
