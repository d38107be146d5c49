// The main menu's panels on the panel stack: keys and taps open and close them, sliders store what they set.
#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/ui/slider.hpp"
#include "game/audio/music_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/ui/framework/main_menu_panels_controller_stand_alone.hpp"
#include "menu_fixture.hpp"

namespace menu_test {
namespace {

using engine::KeyCode;
using ozla::AutoSaveController;

constexpr int kFade = 40;  // frames: a panel fade (0.5 s) and a little more

std::size_t StackSize() {
    auto* stack = ozla::MainMenuPanelsController_StandAlone::sharedInstance;
    return stack ? stack->Count() : 0;
}

TEST(MenuPanels, EscapeClosesOnlyTheTopPanelAndNothingOnTheMainPanel) {
    MenuGame game;
    game.OpenMenu();
    game.Key(KeyCode::Escape);
    game.Run(kFade);
    EXPECT_TRUE(game.Shown("MainPanel"));
    EXPECT_EQ(StackSize(), 1u);

    game.Tap(960, 240);  // Options
    game.Run(kFade);
    game.Tap(960, 285);  // Reset progress
    game.Run(kFade);
    EXPECT_TRUE(game.Shown("ResetConfirmPanel"));
    EXPECT_FALSE(game.Shown("OptionsPanel"));
    EXPECT_FALSE(game.Shown("MainPanel"));
    EXPECT_EQ(StackSize(), 3u);

    struct Step {
        const char* shown;
        std::size_t stack;
    };
    for (const Step& s : {Step{"OptionsPanel", 2}, Step{"MainPanel", 1}, Step{"MainPanel", 1}}) {
        SCOPED_TRACE(s.shown);
        game.Key(KeyCode::Escape);
        game.Run(kFade);
        EXPECT_TRUE(game.Shown(s.shown));
        EXPECT_EQ(StackSize(), s.stack);
    }
    EXPECT_FALSE(game.Shown("ResetConfirmPanel"));
    EXPECT_FALSE(game.Shown("OptionsPanel"));
}

// While the main panel fades in, Return presses nothing; once it is up, Return presses the selected start button.
TEST(MenuPanels, ReturnDuringAFadeInDoesNothing) {
    MenuGame game;
    ASSERT_TRUE(game.engine().scenes().LoadScene("MainMenu"));
    game.Run(4);
    game.Key(KeyCode::Return);
    game.Run(60);
    EXPECT_TRUE(game.IsLoaded("MainMenu"));
    EXPECT_FALSE(game.IsLoaded("Tutorial1_1"));
    game.Key(KeyCode::Return);
    EXPECT_TRUE(game.Until([&] { return game.IsLoaded("Tutorial1_1"); }, 240));
}

// Three steps left on the music slider, then Return or Escape closes it: the music volume is stored (in the file
// too), the sound volume is left alone, and the options panel stays.
TEST(MenuPanels, TheMusicSliderStoresItsValueWhenClosedAndLeavesTheSoundAlone) {
    for (const KeyCode close : {KeyCode::Return, KeyCode::Escape}) {
        SCOPED_TRACE(close == KeyCode::Return ? "Return" : "Escape");
        MenuGame game;
        game.OpenMenu();
        const float sound = AutoSaveController::SharedInstance().GetSoundVolume();
        game.Tap(960, 240);  // Options
        game.Run(kFade);
        game.Tap(690, 805);  // Music
        game.Run(10);
        ASSERT_TRUE(game.Shown("MusicSlider"));
        for (int i = 0; i < 3; ++i) game.Key(KeyCode::LeftArrow);
        game.Key(close);
        game.Run(kFade);
        EXPECT_FALSE(game.Shown("MusicSlider"));
        EXPECT_TRUE(game.Shown("OptionsPanel")) << "the back key closed only the slider";
        const AutoSaveController& store = AutoSaveController::SharedInstance();
        EXPECT_NEAR(store.GetMusicVolume(), 0.7f, 1e-4f);
        EXPECT_FLOAT_EQ(store.GetSoundVolume(), sound);
        EXPECT_NEAR(ozla::MusicManager::sharedInstance->m_InitVolume, 0.7f, 1e-4f);
        AutoSaveController reread(game.dataDir());
        ASSERT_TRUE(reread.LoadAutoSaveFile(true));
        EXPECT_NEAR(reread.GetMusicVolume(), 0.7f, 1e-4f);
        EXPECT_FLOAT_EQ(reread.GetSoundVolume(), sound);
    }
}

// The advice and locked panels hand themselves to the stack when switched on; the stack's own fade-in switches
// them on again, which must not start the hand-over anew.
TEST(MenuPanels, HandedOverPanelsArePushedOnceAndCloseWithTheirButton) {
    struct Case {
        const char* panel;
        float x, y;  // the button that opens it
    };
    for (const Case& c : {Case{"AdvicePanel", 1800, 980}, Case{"LockedPanel", 960, 500}}) {
        SCOPED_TRACE(c.panel);
        MenuGame game;
        game.OpenMenu();
        game.Tap(c.x, c.y);
        game.Run(kFade);
        EXPECT_TRUE(game.Shown(c.panel));
        EXPECT_FALSE(game.Shown("MainPanel"));
        EXPECT_EQ(StackSize(), 2u);
        game.Tap(960, 380);  // OK
        game.Run(kFade);
        EXPECT_FALSE(game.Shown(c.panel));
        EXPECT_TRUE(game.Shown("MainPanel"));
        EXPECT_EQ(StackSize(), 1u);
    }
}

}  // namespace
}  // namespace menu_test
