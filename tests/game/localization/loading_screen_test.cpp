/*
 * Runs the loading screen against a small set of scenes and tables written to a temporary asset
 * directory, once complete and then with one thing broken at a time. Each case rebuilds the files,
 * starts a new headless engine on them and steps it until it asks to quit or the frames run out.
 * The outcome is read from the application's failure text, its quit request and the captured log.
 * Those first two outlast an engine, so they are cleared before each case and after the last.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"
#include "engine/platform/screen.hpp"
#include "game/game_types.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/progress/loading_screen_controller.hpp"
#include "localization_fixture.hpp"

using loc_test::LocalizationFixture;

namespace {

const char* kLoadScreen = R"({"entities": [{"id": 1, "name": "LoadingScreen", "components": [{"type": "LoadingScreenController"}]}]})";
// Becomes the ThingsToLoad scene. Its one manager is the LocalizationManager, so the state of the
// tables decides whether the managers get ready.
const char* kManagers = R"({"entities": [{"id": 1, "name": "Managers", "components": [{"type": "LocalizationManager"}]}]})";
const char* kMenu = R"({"entities": [{"id": 1, "name": "Menu"}]})";

}  // namespace

// The loading screen waits for the managers; when one can never be ready, or the game's first scene is gone, it must
// not sit there for ever: it names what is missing, marks the run failed and (headless) quits.
TEST_F(LocalizationFixture, LoadingScreenThatCannotFinishNamesWhatIsMissingAndQuits) {
    struct Case {
        const char* name;
        const char* englishTable;  // null: no file
        bool menuScene;
        const char* named;  // "" when the game starts
    };
    const Case cases[] = {
        {"all there", nullptr, true, ""},
        {"English table missing", nullptr, true, "localization_en.json"},
        {"English table empty", "", true, "localization_en.json"},
        {"English table cut short", R"({"data": [{"name": "texts", "items": [{"key": "a", )", true, "localization_en.json"},
        {"English table random bytes", "\x89\x01\xfe garbage \x7f", true, "localization_en.json"},
        {"first scene missing", nullptr, false, "MainMenu"},
    };
    ozla::RegisterAllTypes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous engine goes first, before the quit and failure marks are cleared and the
        // files it was using are replaced.
        m_engine.reset();
        engine::Application::ClearQuit();
        engine::Application::ClearFailure();
        engine::FileSystem::CreateDirectories(m_assets.File("scenes"));
        // The build list names MainMenu in every case, so the last one has a listed scene whose
        // file is gone.
        engine::FileSystem::WriteFile(m_assets.File("scenes/build.json"), R"({"scenes": ["LoadScreen", "MainMenu", "ThingsToLoad"]})");
        engine::FileSystem::WriteFile(m_assets.File("scenes/LoadScreen.scene.json"), kLoadScreen);
        engine::FileSystem::WriteFile(m_assets.File("scenes/ThingsToLoad.scene.json"), kManagers);
        // Deleted first and written again only if the case wants it, since the directory is shared
        // by all cases and would still hold the last one's file.
        engine::FileSystem::DeleteFile(m_assets.File("scenes/MainMenu.scene.json"));
        if (c.menuScene) engine::FileSystem::WriteFile(m_assets.File("scenes/MainMenu.scene.json"), kMenu);
        engine::FileSystem::DeleteFile(m_assets.File("localization/localization_en.json"));
        // Cases with sound tables get the full set. The others get only their broken English text,
        // where null and "" differ: null writes nothing, so the file stays missing, while ""
        // writes an empty file.
        if (std::string(c.named).empty() || std::string(c.named) == "MainMenu") WriteAllTables();
        else if (c.englishTable) WriteTableText("localization_en", c.englishTable);

        engine::EngineConfig config;
        config.assetPath = m_assets.path();
        config.dataPath = m_data.path();
        config.lockstep = true;
        config.headless = true;
        m_engine = std::make_unique<engine::Engine>(config);
        PrepareStore(true);
        // Made anew for each case and before the scene loads, so a message from an earlier case
        // cannot satisfy the checks below.
        engine::LogCapture log;
        ASSERT_TRUE(m_engine->scenes().LoadScene("LoadScreen"));
        // The limit keeps a loading screen that never gives up from hanging the test. A good start
        // never quits, so that case runs all 600 frames.
        for (int i = 0; i < 600 && !engine::Application::quitRequested(); ++i) Frames(1);

        const std::string failure = engine::Application::failure();
        if (std::string(c.named).empty()) {
            EXPECT_EQ(failure, "");
            EXPECT_NE(m_engine->scenes().GetSceneByName("MainMenu"), nullptr) << "the game went on to its first scene";
            EXPECT_FALSE(engine::Application::quitRequested());
            // The remaining checks are for runs that must fail.
            continue;
        }
        EXPECT_NE(failure.find(c.named), std::string::npos) << "the run is failed, naming the cause: " << failure;
        EXPECT_TRUE(log.Contains("the game cannot start")) << "and says so in the log";
        EXPECT_TRUE(log.Contains(c.named));
        EXPECT_TRUE(engine::Application::quitRequested()) << "a headless run ends instead of waiting for ever";
    }
    // The last case ends failed and with a quit request; left standing, both would carry over into
    // later tests in the same process.
    engine::Application::ClearQuit();
    engine::Application::ClearFailure();
}
