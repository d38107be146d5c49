// The 100 % congratulations: nothing can be pressed until OK has faded in, on real time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../progress_flow/flow_fixture.hpp"
#include "../menu_fixture.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/key_code.hpp"
#include "engine/io/file_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/ui/stage_end/congrats_panel_controller.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace engine;
using namespace ozla;

// One variant of the scene: which optional parts it has, and whether time already stands still
// when the panel wakes.
struct Case {
    const char* name;
    bool eventSystem, okContent, paused;
};

// "Congrats" built in code over an empty scene file, with "MainMenu" to go back to.
class CongratsScene {
public:
    explicit CongratsScene(const Case& _c) {
        flow_test::RegisterTypes();
        FileSystem::CreateDirectories(m_assets.File("scenes"));
        FileSystem::WriteFile(m_assets.File("scenes/build.json"), R"({"scenes": ["Congrats", "MainMenu"]})");
        FileSystem::WriteFile(m_assets.File("scenes/Congrats.scene.json"), R"({"entities": []})");
        FileSystem::WriteFile(m_assets.File("scenes/MainMenu.scene.json"), R"({"entities": []})");
        m_engine = std::make_unique<Engine>(EngineConfig{.assetPath = m_assets.path(), .dataPath = m_data.path(), .lockstep = true, .headless = true});
        // The save controller is one shared instance that outlives a case, so it is pointed at
        // this case's own folder and loaded from empty data before the panel can read it.
        AutoSaveController& save = AutoSaveController::SharedInstance();
        save.SetDataFolder(m_data.path());
        save.AuxLoadInfo({});
        save.UpdateComplete100x100(true, false);
        m_engine->scenes().LoadScene("Congrats");
        if (_c.eventSystem) {
            Entity* es = m_engine->CreateEntity("EventSystem");
            es->SetTag("EventSystem");
            eventSystem = es->AddComponent<EventSystem>();
        }
        Entity* ok = m_engine->CreateEntity("OkButton");
        ok->AddComponent<Image>()->SetAlpha(0.f);
        button = ok->AddComponent<Button>();
        if (_c.okContent) {
            Entity* content = m_engine->CreateEntity("Content");
            content->transform().SetParent(&ok->transform(), false);
            pill = content->AddComponent<Image>();
            // Deliberately not 1, so that a fade ending on the designed alpha can be told from one
            // that simply ends opaque.
            pill->SetAlpha(0.8f);  // as designed
        }
        Entity* root = m_engine->CreateEntity("Congrats");
        // The entity stays off while the controller is added and given its button. Switching it on
        // at the end wakes the controller with m_okButton already set.
        root->SetActive(false);
        controller = root->AddComponent<CongratsPanelController>();
        controller->m_okButton = button;
        // Set before the panel wakes, so its whole wait runs at time scale 0 and can only end if
        // it counts real time.
        if (_c.paused) Time::SetTimeScale(0.f);
        root->SetActive(true);
    }
    ~CongratsScene() {
        // The time scale is global and would leak from the paused case into the next one.
        Time::SetTimeScale(1.f);
        m_engine.reset();
    }
    std::string Active() const {
        Scene* s = m_engine->scenes().GetActiveScene();
        return s ? s->name() : "";
    }
    void Run(int _frames) { m_engine->RunFrames(_frames); }

    // The engine owns these objects. The event system and the pill stay null in the cases that
    // leave them out, so the test checks them before each use.
    EventSystem* eventSystem = nullptr;
    Button* button = nullptr;
    Image* pill = nullptr;
    CongratsPanelController* controller = nullptr;

private:
    ozla_test::TempDir m_assets, m_data;
    std::unique_ptr<Engine> m_engine;
};

// The steps add up to 1 + 200 + 37 = 238 frames, just short of 4 s (240 frames at 60 a second),
// where OK must still be locked. Six more make 244, where it must be up. The margin of a few
// frames on either side absorbs rounding in the summed frame times.
TEST(Congrats, OkComesUpFourSecondsInOnRealTimeWhateverTheSceneLacks) {
    const Case cases[] = {
        {"the whole scene", true, true, false},
        {"reached paused", true, true, true},
        {"no event system", false, true, false},
        {"an OK without content", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CongratsScene g(c);
        // No frame has run yet: waking the panel is enough to lock the button and hide the pill.
        EXPECT_FALSE(g.button->enabled());
        if (g.pill) {
            EXPECT_EQ(g.pill->alpha(), 0.f);
        }
        g.Run(1);
        EXPECT_TRUE(AutoSaveController::SharedInstance().GetGame100x100CompleteShowed()) << "counted as shown at once";
        if (g.eventSystem) {
            EXPECT_FALSE(g.eventSystem->enabled());
        }
        // Now 201 frames in, about 3.35 s: the pill is already fading in while the button stays
        // locked.
        g.Run(200);
        if (g.pill) {
            EXPECT_GT(g.pill->alpha(), 0.f);
        }
        // Called straight on the controller, past the locked button, so the controller itself has
        // to refuse. The 37 frames after it would give a wrongly accepted request time to change
        // the scene.
        g.controller->ReturnToMainMenu();  // a shortcut before OK is up
        g.Run(37);
        EXPECT_EQ(g.Active(), "Congrats");
        EXPECT_FALSE(g.controller->Appeared());
        EXPECT_FALSE(g.button->enabled());
        g.Run(6);  // 4 s of frames, give or take the float sum of the frame times
        EXPECT_TRUE(g.controller->Appeared());
        EXPECT_TRUE(g.button->enabled());
        if (g.pill) {
            EXPECT_FLOAT_EQ(g.pill->alpha(), 0.8f) << "ends on its designed alpha";
        }
        if (g.eventSystem) {
            EXPECT_TRUE(g.eventSystem->enabled());
        }
        // The same call as before, now accepted because OK has appeared; two frames are enough for
        // the scene change to go through.
        g.controller->ReturnToMainMenu();
        g.Run(2);
        EXPECT_EQ(g.Active(), "MainMenu");
    }
}

// The shipped scene with keys: OK is selected as it comes up, the arrows keep it (there is nothing else to go to),
// and Return leads on through it; before it is up Return does nothing.
TEST(CongratsScene, OkIsSelectedWhenItComesUpAndReturnLeadsOn) {
    menu_test::MenuGame game;
    ASSERT_TRUE(AutoSaveController::SharedInstance().UpdateComplete100x100(true, true));
    ASSERT_TRUE(game.engine().scenes().LoadScene("Congrats"));
    game.Run(2);
    CongratsPanelController* controller = nullptr;
    game.engine().ForEachEntity([&](Entity& _e) {
        // Keeps the first controller found, as the walk goes on over the remaining entities.
        if (!controller) controller = _e.GetComponent<CongratsPanelController>();
    });
    ASSERT_NE(controller, nullptr);
    game.Key(KeyCode::Return);
    EXPECT_TRUE(game.IsLoaded("Congrats")) << "Return before OK is up";
    // Stops as soon as OK is up; 360 frames, 6 s at 60 a second, is only the limit, well above the
    // 4 s wait.
    ASSERT_TRUE(game.Until([&] { return controller->Appeared(); }, 360));
    EventSystem* events = EventSystem::current();
    ASSERT_NE(events, nullptr);
    Entity* selected = events->currentSelectedGameObject();
    ASSERT_NE(selected, nullptr) << "nothing selected once OK is up";
    EXPECT_EQ(selected->name(), "OkButton");
    for (KeyCode k : {KeyCode::UpArrow, KeyCode::RightArrow, KeyCode::DownArrow, KeyCode::LeftArrow}) {
        game.Key(k);
        // Asserted first, so an arrow that loses the selection ends the test here and the name is
        // not read through a null pointer.
        ASSERT_NE(events->currentSelectedGameObject(), nullptr);
        EXPECT_EQ(events->currentSelectedGameObject()->name(), "OkButton");
    }
    // The key goes through the event system to the selected button, so this also shows that OK's
    // click is wired to the way out.
    game.Key(KeyCode::Return);
    EXPECT_TRUE(game.Until([&] { return game.IsLoaded("MainMenu"); }, 120));
}

}  // namespace
