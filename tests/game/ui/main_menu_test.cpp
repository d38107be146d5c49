// The main menu scene as shipped, run headless with injected taps and keys.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/trace_log.hpp"
#include "game/audio/music_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/main_menu/controls_panel_stand_alone.hpp"
#include "game/ui/main_menu/main_menu.hpp"
#include "menu_fixture.hpp"

namespace menu_test {
namespace {

using ozla::AutoSaveController;

// Button centres of docs/screens.md.
constexpr float kStart[2] = {960, 630};
// Tapped both with the extra stages locked and with them open; it must follow the button if the
// menu's layout moves.
constexpr float kExtra[2] = {960, 500};

TEST(MainMenu, FreshSaveShowsEveryEntryWithTheExtraStagesLocked) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "desktop");
        MenuGame game(touch);
        // Opened before the menu, because the theme starts while the menu is opening, and read
        // before Close.
        engine::TraceLog::Open();
        game.OpenMenu();
        bool theme = false;
        // The "theme ||" keeps a match once found, so later entries cannot undo it.
        for (const auto& e : engine::TraceLog::Entries()) theme = theme || (e.kind == engine::TraceEvent::Theme && e.name == "Menu");
        engine::TraceLog::Close();
        EXPECT_TRUE(theme) << "the menu's theme did not start";
        EXPECT_EQ(game.LabelOf("StartButton"), "New game");
        EXPECT_EQ(game.LabelOf("ExtraButton"), "Extra stages");
        EXPECT_EQ(game.LabelOf("AlbumButton"), "Photo album");
        EXPECT_EQ(game.LabelOf("OptionsButton"), "Options");
        EXPECT_EQ(game.LabelOf("CreditsButton"), "Credits");
        EXPECT_TRUE(game.Shown("Padlock"));
        // Quitting is for desktops; a phone leaves the game its own way.
        EXPECT_EQ(game.Shown("QuitButton"), !touch);
        EXPECT_EQ(game.Shown("OptionsPanel"), false);
    }
}

// What the start button reads and where it leads, by the progress in the save.
TEST(MainMenu, StartButtonBeginsAnewOrContinuesOnTheMap) {
    struct Case {
        const char* name;
        int unlockWorld;        // -1: a fresh save
        bool shrinkCatalogue;   // the record's last world lies outside the catalogue
        const char* label;
        const char* scene;
    };
    // Each row sets the save, then gives the expected label and target. World 3 with the catalogue
    // cut to two entries, indices 0 and 1, has no entry to continue from, so the button falls back
    // to a new game.
    const Case cases[] = {
        {"fresh save", -1, false, "New game", "Tutorial1_1"},
        {"past the tutorial", 1, false, "Continue", "Mapa"},
        {"last world outside the catalogue", 3, true, "New game", "Tutorial1_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuGame game;
        // A fresh save is left untouched; otherwise stage 0 of the given world is unlocked before
        // the menu reads the record.
        if (c.unlockWorld >= 0) {
            ASSERT_TRUE(AutoSaveController::SharedInstance().UpdateStageUnlockInfo(c.unlockWorld, 0, true, true));
        }
        // Done after the unlock and before the menu opens, so that the record is valid when
        // written and out of range when read.
        if (c.shrinkCatalogue) ozla::Scenes::sharedInstance->m_InfoScenes.resize(2);
        // Has to exist before OpenMenu, as the message is logged by the time the menu is up.
        engine::LogCapture log;
        game.OpenMenu();
        EXPECT_EQ(game.LabelOf("StartButton"), c.label);
        if (c.shrinkCatalogue) {
            EXPECT_TRUE(log.Contains("not in the catalogue"));
        }
        game.Tap(kStart[0], kStart[1]);
        // The load does not finish with the tap, so this keeps stepping until the scene is there
        // or the limit of 240 runs out.
        EXPECT_TRUE(game.Until([&] { return game.IsLoaded(c.scene); }, 240)) << "never loaded " << c.scene;
        // Both rows that begin anew must also leave the last story level at 0; the row that goes
        // to the map makes no claim about it.
        if (std::string(c.scene) != "Mapa") {
            EXPECT_EQ(ozla::Scenes::sharedInstance->m_LastHistoryLevel, 0);
        }
    }
}

TEST(MainMenu, ExtraStagesOpenOnlyOnceTheStoryIsComplete) {
    {
        // A block of its own, so that this game is gone before the second one is built with a
        // different save.
        MenuGame game;
        game.OpenMenu();
        game.Tap(kExtra[0], kExtra[1]);
        // A second's worth of frames gives a wrongly started load time to show up before the
        // checks below.
        game.Run(60);
        EXPECT_TRUE(game.Shown("LockedPanel"));
        EXPECT_TRUE(game.IsLoaded("MainMenu"));
        EXPECT_FALSE(game.IsLoaded("CajonSastre"));
    }
    {
        MenuGame game;
        ASSERT_TRUE(AutoSaveController::SharedInstance().UpdateCompleteHistory(true, true));
        // Marks the story-complete greeting as already seen. Without it that panel would open in
        // place of the main one, as CompletionIsShownOnce shows, and the tap would miss the Extra
        // button.
        ASSERT_TRUE(AutoSaveController::SharedInstance().UpdateCongratsShow(true, true));
        game.OpenMenu();
        EXPECT_FALSE(game.Shown("Padlock"));
        game.Tap(kExtra[0], kExtra[1]);
        EXPECT_TRUE(game.Until([&] { return game.IsLoaded("CajonSastre"); }, 240));
        EXPECT_FALSE(game.Shown("LockedPanel"));
    }
}

// The managers' template says 0.7; a fresh record says 1.0. What the player hears is what the options show.
TEST(MainMenu, TheVolumeManagersFollowTheRecord) {
    MenuGame game;
    const AutoSaveController& store = AutoSaveController::SharedInstance();
    // An assertion rather than an expectation, since both pointers are dereferenced right after.
    ASSERT_TRUE(ozla::MusicManager::sharedInstance && ozla::SoundManager::SharedInstance);
    // Compared with the store and not with a number, so the link itself is tested; the last line
    // then pins the fresh value to 1.
    EXPECT_FLOAT_EQ(ozla::MusicManager::sharedInstance->m_InitVolume, store.GetMusicVolume());
    EXPECT_FLOAT_EQ(ozla::SoundManager::SharedInstance->m_InitVolume, store.GetSoundVolume());
    EXPECT_FLOAT_EQ(store.GetMusicVolume(), 1.f);
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

// The page for the device at hand comes first; the switch button always names the other page.
TEST(MainMenu, ControlsShowTheKeyboardPageWithoutAPadAndThePadPageWithOne) {
    struct Case {
        const char* name;
        const char* pad;  // null: none connected
        bool keyboardFirst;
    };
    // The third row fills the pad slot without giving it a name and still expects the keyboard
    // page, so a filled slot alone is not enough to count as a pad.
    const Case cases[] = {{"no pad", nullptr, true}, {"a pad", "Test Pad", false}, {"a pad slot without a name", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuGame game;
        // A null pointer means no injection. The pad is connected before the menu opens, so it is
        // already there when the panel picks its first page.
        if (c.pad) game.input().InjectGamepadConnected(0, c.pad);
        game.OpenMenu();
        game.Find("ControlsPanel")->SetActive(true);
        game.Run(2);
        EXPECT_EQ(game.Shown("KeyboardPage"), c.keyboardFirst);
        EXPECT_EQ(game.Shown("GamepadPage"), !c.keyboardFirst);
        // The label names the page that is not showing: with the keyboard page up it reads
        // "Gamepad".
        EXPECT_EQ(game.LabelOf("ControlsSwitch"), c.keyboardFirst ? "Gamepad" : "Keyboard");
        auto* panel = game.Find("ControlsPanel")->GetComponent<ozla::ControlsPanel_StandAlone>();
        // Called directly, without a tap, and checked with no frame in between: page and label
        // must change within the call. The second call must bring back exactly the starting state.
        panel->ChangePanel();
        EXPECT_EQ(game.Shown("KeyboardPage"), !c.keyboardFirst);
        EXPECT_EQ(game.LabelOf("ControlsSwitch"), c.keyboardFirst ? "Keyboard" : "Gamepad");
        panel->ChangePanel();
        EXPECT_EQ(game.Shown("KeyboardPage"), c.keyboardFirst);
        EXPECT_EQ(game.LabelOf("ControlsSwitch"), c.keyboardFirst ? "Gamepad" : "Keyboard");
    }
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

// Looks only at what the trace log holds at that moment, so call it between TraceLog::Open and
// Close.
bool Posted(engine::TraceEvent _kind, const std::string& _name) {
    for (const auto& e : engine::TraceLog::Entries())
        if (e.kind == _kind && e.name == _name) return true;
    return false;
}

TEST(MainMenu, LockedExtraStagesPlayCancelAndLoadNothing) {
    MenuGame game;
    game.OpenMenu();
    // Opened after the menu, so that whatever opening it posts is not mixed up with the tap's
    // results.
    engine::TraceLog::Open();
    game.Tap(kExtra[0], kExtra[1]);
    // Both answers are copied before the log is closed, and the checks work on the copies.
    const bool cancel = Posted(engine::TraceEvent::Sound, "Cancel");
    const bool loaded = Posted(engine::TraceEvent::SceneLoaded, "CajonSastre");
    engine::TraceLog::Close();
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(loaded);
}

// The right arrow goes from English to Spanish: every label of the menu follows at once, and the choice is stored.
TEST(MainMenu, TheLanguagePickerSwitchesEveryTextAndStoresTheLanguage) {
    MenuGame game;
    game.OpenMenu();
    game.Find("OptionsPanel")->SetActive(true);
    // Lets the panel come up before its arrow is tapped.
    game.Run(2);
    game.Tap(1380, 545);
    game.Run(3);
    EXPECT_EQ(game.LabelOf("StartButton"), "Nueva partida");
    EXPECT_EQ(game.LabelOf("Label options_title"), "Opciones");
    // A panel opened later comes up in the new language too.
    game.Find("ControlsPanel")->SetActive(true);
    game.Run(2);
    EXPECT_EQ(game.LabelOf("ControlsSwitch"), "Mando");
    EXPECT_EQ(AutoSaveController::SharedInstance().GetLanguage(), ozla::Language::es);
    // Stored in the file, not only in memory.
    AutoSaveController reread(game.dataDir());
    // A second controller on the same data directory starts without the shared instance's state,
    // so the Spanish it reports can only have come from the save file.
    reread.LoadAutoSaveFile(true);
    EXPECT_EQ(reread.GetLanguage(), ozla::Language::es);
}

TEST(MainMenu, ResetYesLeavesAFreshRecordAndTheMenuAfresh) {
    MenuGame game;
    AutoSaveController& store = AutoSaveController::SharedInstance();
    // Three different parts of the record are changed, an unlocked stage, a passed stage and the
    // volume, so that a reset that misses one of them is caught below.
    ASSERT_TRUE(store.UpdateStageUnlockInfo(3, 2, true, false));
    ASSERT_TRUE(store.UpdateStagePassedInfo(1, 0, true, false));
    ASSERT_TRUE(store.UpdateMusicVolumeInfo(0.3f, true));
    game.OpenMenu();
    // Establishes the state before the reset; without it, "New game" at the end could have been
    // there all along.
    EXPECT_EQ(game.LabelOf("StartButton"), "Continue");
    game.Find("ResetConfirmPanel")->SetActive(true);
    game.Run(2);
    // Presses the Yes button of the confirm panel; the frames after it let the reset run and the
    // menu come back.
    game.Tap(730, 400);
    game.Run(5);
    EXPECT_TRUE(game.IsLoaded("MainMenu"));
    // The last world goes from 3 to 0, and below the volume goes from 0.3 to its fresh value of 1.
    EXPECT_EQ(store.GetLastWorld(), 0);
    EXPECT_FALSE(store.GetStagePassedInfo(1, 0));
    EXPECT_FALSE(store.GetStageUnlockInfo(3, 2));
    EXPECT_FLOAT_EQ(store.GetMusicVolume(), 1.f);
    EXPECT_EQ(game.LabelOf("StartButton"), "New game");
    EXPECT_FALSE(game.Shown("ResetConfirmPanel"));
}

// Once the story is complete the menu greets the player once with the story-complete panel; at 100 % it goes
// on to the congratulations scene by itself.
TEST(MainMenu, CompletionIsShownOnce) {
    {
        MenuGame game;
        // Only completion is recorded, not that the greeting was seen, and that combination is
        // what brings up the panel.
        ASSERT_TRUE(AutoSaveController::SharedInstance().UpdateCompleteHistory(true, true));
        game.OpenMenu();
        EXPECT_TRUE(game.Shown("StoryCompletePanel"));
        EXPECT_FALSE(game.Shown("MainPanel"));
        // Dismisses the greeting, which hides it, brings the main panel back and records that it
        // was shown.
        game.Tap(960, 370);
        game.Run(3);
        EXPECT_FALSE(game.Shown("StoryCompletePanel"));
        EXPECT_TRUE(game.Find("MainPanel")->activeSelf());
        // This is the same flag that ExtraStagesOpenOnlyOnceTheStoryIsComplete sets beforehand to
        // skip the greeting.
        EXPECT_TRUE(AutoSaveController::SharedInstance().GetCongratsHasShowed());
    }
    {
        MenuGame game;
        ASSERT_TRUE(AutoSaveController::SharedInstance().UpdateComplete100x100(true, true));
        game.OpenMenu();
        // Nothing is tapped after OpenMenu, so the scene change has to come from the menu itself
        // within the limit.
        EXPECT_TRUE(game.Until([&] { return game.IsLoaded("Congrats"); }, 240));
    }
}

}  // namespace
}  // namespace menu_test
