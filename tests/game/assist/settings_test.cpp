// The settings file beside the save: what survives a restart, what a damaged file leads to, and the bindings' rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/io/file_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/assist/game_settings.hpp"
#include "game/assist/safe_json_file.hpp"
#include "game/effects/blink_image.hpp"
#include "game/effects/blink_text.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/support/time_scale_holds.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using engine::GamepadButton;
using engine::KeyCode;
using ozla::AssistOptions;
using ozla::BindAction;
using ozla::GameSettings;
using ozla::KeyBindings;

namespace {

// A data folder of its own for the process-wide settings; the store is forgotten on both ends.
struct SettingsFolder {
    ozla_test::TempDir dir;
    // The folder is set before the reset, so that settings read afterwards come from the empty
    // temporary folder.
    SettingsFolder() {
        ozla::AutoSaveController::SharedInstance().SetDataFolder(dir.path());
        GameSettings::ResetForTesting();
    }
    ~SettingsFolder() {
        GameSettings::ResetForTesting();
        ozla::AutoSaveController::SharedInstance().SetDataFolder({});
    }
    std::string File() const { return GameSettings::Current().FilePath(); }
    // Creates the parent folder because a test may write here before the settings were ever saved.
    // The temporary stream closes at the end of its statement, so the text is on disk when the
    // caller loads it.
    void Write(const std::string& _text) const {
        fs::create_directories(fs::path(File()).parent_path());
        std::ofstream(File()) << _text;
    }
    // rfind(prefix, 0) == 0 means the name starts with the prefix. The folder must exist, as
    // directory_iterator throws otherwise.
    int SetAsideCount() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(fs::path(File()).parent_path()))
            if (e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) ++n;
        return n;
    }
    // What a restart reads.
    GameSettings Restart() const {
        // A fresh object rather than Current(), so whatever it holds was read from the file and
        // not left over in memory.
        GameSettings s;
        s.Load();
        return s;
    }
};

}  // namespace

TEST(GameSettings, SurviveARestartOutsideTheSaveFile) {
    SettingsFolder f;
    AssistOptions a;
    a.m_GameSpeed = 70;
    a.m_WiderWindows = true;
    a.m_ReducedMotion = true;
    a.m_HighContrast = true;
    a.m_BestRunGhost = false;
    ASSERT_TRUE(GameSettings::Current().SetAssist(a));
    ASSERT_TRUE(GameSettings::Current().EditBindings().SetKey(BindAction::Jump, 0, KeyCode::J));
    // Binding edits are written by a separate SaveBindings(), while SetAssist() writes by itself.
    ASSERT_TRUE(GameSettings::Current().SaveBindings());

    const GameSettings back = f.Restart();
    EXPECT_EQ(back.assist(), a);
    EXPECT_EQ(back.bindings(), GameSettings::Current().bindings());
    EXPECT_EQ(back.bindings().Of(BindAction::Jump).keys.front(), KeyCode::J);
    EXPECT_FALSE(fs::exists(ozla::AutoSaveController::SharedInstance().GetJSONFilePath())) << "the save file is not touched";

    // A second write keeps the first as the previous copy.
    a.m_GameSpeed = 90;
    ASSERT_TRUE(GameSettings::Current().SetAssist(a));
    EXPECT_TRUE(fs::exists(f.File() + ".bak"));
}

TEST(GameSettings, ADamagedFileIsSetAsideAndDefaultsUsed) {
    // The first text cannot be parsed; the rest are valid JSON with one bad value or combination.
    // A file is refused as a whole: a version 7 file must not leave its speed of 70 behind.
    struct Case {
        const char* name;
        const char* text;
    } const cases[] = {
        {"not JSON", "{\"version\": 1, \"assist\": {"},
        {"another version", R"({"version": 7, "assist": {"gameSpeed": 70}})"},
        {"a speed not offered", R"({"version": 1, "assist": {"gameSpeed": 35}})"},
        {"a flag of the wrong type", R"({"version": 1, "assist": {"widerWindows": "yes"}})"},
        {"an unknown key name", R"({"version": 1, "bindings": {"jump": {"keys": ["Banana"]}}})"},
        {"two stage actions on one key", R"({"version": 1, "bindings": {"jump": {"keys": ["Space"]}, "duck": {"keys": ["Space"]}}})"},
        {"an action with nothing bound", R"({"version": 1, "bindings": {"jump": {"keys": [], "buttons": []}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the count of set-aside files starts at zero.
        SettingsFolder f;
        f.Write(c.text);
        const GameSettings s = f.Restart();
        EXPECT_EQ(s.assist(), AssistOptions{});
        EXPECT_EQ(s.bindings(), KeyBindings{});
        EXPECT_FALSE(fs::exists(f.File())) << "the damaged file is moved away";
        EXPECT_EQ(f.SetAsideCount(), 1) << "and kept";
    }
}

TEST(GameSettings, TheFileStandsInForADamagedOne) {
    SettingsFolder f;
    AssistOptions a;
    a.m_WiderWindows = true;
    ASSERT_TRUE(GameSettings::Current().SetAssist(a));
    a.m_HighContrast = true;
    ASSERT_TRUE(GameSettings::Current().SetAssist(a));  // the first write is now the previous copy
    // Only the main file is overwritten. The previous copy holds wider windows on and high
    // contrast off, which differs from both the defaults and the last saved state, so the checks
    // below show where the values came from.
    f.Write("garbage");
    const GameSettings s = f.Restart();
    EXPECT_TRUE(s.assist().m_WiderWindows) << "read from the previous copy";
    EXPECT_FALSE(s.assist().m_HighContrast);
    EXPECT_EQ(f.SetAsideCount(), 1);
}

TEST(GameSettings, GameSpeedHoldsTheTimeScaleUnderAPause) {
    SettingsFolder f;
    AssistOptions a;
    a.m_GameSpeed = 60;
    // 75 is refused and the time scale stays at 1; a refused call must leave the running game
    // alone.
    EXPECT_FALSE(GameSettings::Current().SetAssist({.m_GameSpeed = 75})) << "only steps of ten";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    ASSERT_TRUE(GameSettings::Current().SetAssist(a));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.6f);
    {
        // The pause is a second hold on the same time scale: 0 wins over 0.6 while it lives, and
        // its end at the closing brace brings 0.6 back without the settings being applied again.
        ozla::TimeScaleHolds::Hold pause;
        pause.Set(0.f);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
    }
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.6f) << "the speed comes back after the pause";
    a.m_GameSpeed = 100;
    ASSERT_TRUE(GameSettings::Current().SetAssist(a));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
}

TEST(KeyBindings, ConflictsAreRefusedWithAReason) {
    // Works on a plain object, with no file or shared settings involved. By default S is a key of
    // duck and A a button of jump, hence the refusals.
    KeyBindings b;
    std::string why;
    EXPECT_FALSE(b.SetKey(BindAction::Jump, 0, KeyCode::S, &why));
    EXPECT_EQ(why, "S is already used for duck");
    EXPECT_FALSE(b.SetButton(BindAction::Duck, 0, GamepadButton::A, &why));
    EXPECT_EQ(why, "A is already used for jump");
    EXPECT_FALSE(b.SetKey(BindAction::Pause, 0, KeyCode::F11, &why));
    EXPECT_EQ(b, KeyBindings{}) << "a refusal changes nothing";

    // A stage action and a menu action may share a key (the defaults do: Escape, pad A).
    EXPECT_TRUE(b.SetKey(BindAction::Accept, 0, KeyCode::Space, &why)) << why;
    EXPECT_TRUE(b.SetKey(BindAction::Jump, 1, KeyCode::J));
    // Jump holds Space and J here. Putting J in slot 0 replaces Space and empties slot 1, so one
    // key remains and not J twice.
    EXPECT_TRUE(b.SetKey(BindAction::Jump, 0, KeyCode::J)) << "moving a key within one action";
    EXPECT_EQ(b.Of(BindAction::Jump).keys, std::vector<KeyCode>{KeyCode::J});
    EXPECT_FALSE(b.SetKey(BindAction::Jump, 2, KeyCode::K)) << "two slots per action";

    KeyBindings read;
    ASSERT_TRUE(read.FromJson(b.ToJson()));
    EXPECT_EQ(read, b);
    read.RestoreDefaults();
    EXPECT_EQ(read, KeyBindings{});
}

TEST(ReducedMotion, BlinkingTextsAndImagesHoldStill) {
    // The normal pass proves that these components do fade within 120 frames; without it the
    // reduced pass could succeed just because nothing ever blinked.
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "normal");
        SettingsFolder f;
        ASSERT_TRUE(GameSettings::Current().SetAssist({.m_ReducedMotion = reduced}));
        ozla_test::TempDir assets;
        engine::Engine e(engine::EngineConfig{.assetPath = assets.path(), .dataPath = f.dir.path(), .lockstep = true, .headless = true});
        engine::Entity* icon = e.CreateEntity("Icon");
        auto* image = icon->AddComponent<engine::Image>();
        icon->AddComponent<ozla::BlinkImage>()->m_Velocity = 3.f;
        engine::Entity* label = e.CreateEntity("Label");
        auto* text = label->AddComponent<engine::Text>();
        label->AddComponent<ozla::BlinkText>()->m_Velocity = 3.f;
        // One minimum for image and text over all frames, so under reduced motion neither may drop
        // below 1 even once.
        float lowest = 1.f;
        for (int i = 0; i < 120; ++i) {
            e.RunFrames(1);
            lowest = std::min({lowest, image->alpha(), text->alpha()});
        }
        if (reduced) EXPECT_EQ(lowest, 1.f) << "nothing pulses";
        else EXPECT_LT(lowest, 0.5f) << "the blink shows";
    }
}
