// The shipped scene data: the catalogue keeps the flow's invariants, and the game starts through its loading screen.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/engine.hpp"
#include "engine/physics/physics_system.hpp"
#include "flow_fixture.hpp"
#include "game/progress/fondo_manager.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/loading_screen_controller.hpp"
#include "game/progress/logic_game.hpp"
#include "game/progress/scenes.hpp"
#include "support/temp_dir.hpp"

namespace flow_test {
namespace {

using ozla::WorldType;

// Runs on the real asset folder instead of generated scenes. GoogleTest makes a new fixture object
// for each test, so each one starts with its own data folder and engine.
class ShippedScenes : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        m_engine = std::make_unique<engine::Engine>(
            engine::EngineConfig{.assetPath = ozla_test::AssetDir(), .dataPath = m_data.path(), .lockstep = true, .headless = true});
        // Unlike the generated games, the shipped assets bring their own physics settings, which
        // are loaded into the system just added.
        m_engine->AddSystem(std::make_unique<engine::PhysicsSystem>())->LoadSettingsFromAssets();
    }
    void TearDown() override { m_engine.reset(); }
    std::vector<std::string> Loaded() const {
        std::vector<std::string> out;
        for (int i = 0; i < m_engine->scenes().sceneCount(); ++i) out.push_back(m_engine->scenes().GetSceneAt(i)->name());
        return out;
    }
    // Declared before the engine so that it is destroyed after it, even if TearDown did not run.
    ozla_test::TempDir m_data;
    std::unique_ptr<engine::Engine> m_engine;
};

TEST_F(ShippedScenes, TheCatalogueFollowsTheBuildList) {
    engine::SceneManager& sm = m_engine->scenes();
    ASSERT_EQ(sm.NameOfBuildIndex(0), "LoadScreen");
    ASSERT_EQ(sm.NameOfBuildIndex(1), "MainMenu");
    // No frame is run before the next check, so the managers must be awake as soon as the load
    // returns.
    ASSERT_TRUE(sm.LoadScene("ThingsToLoad"));
    ASSERT_NE(ozla::Scenes::sharedInstance, nullptr);
    const auto& worlds = ozla::Scenes::sharedInstance->GetWorldInfo();
    ASSERT_EQ(worlds.size(), 17u);
    int story = 0, extra = 0;
    for (std::size_t w = 0; w < worlds.size(); ++w) {
        SCOPED_TRACE("world " + std::to_string(w));
        const ozla::WorldInfo& info = worlds[w];
        EXPECT_EQ(info.name(), "world_" + std::to_string(w) + "_name");
        // The background is stored as a build index and must lie within the range of background
        // scenes, both ends included.
        EXPECT_GE(info.buildIndex(), static_cast<int>(ozla::FONDO_SCENE::COLINAS));
        EXPECT_LE(info.buildIndex(), static_cast<int>(ozla::FONDO_SCENE::CUEVAS));
        // Worlds must lie back to back in the build list: one that starts at 20 with 5 stages
        // forces the next to start at 25. The last world has no successor to compare with.
        if (w + 1 < worlds.size()) {
            EXPECT_EQ(info.initialScene() + info.totalScenes(), worlds[w + 1].initialScene());
        }
        if (info.worldType() == WorldType::History) story += info.totalScenes();
        if (info.worldType() == WorldType::DeruzeBox) {
            extra += info.totalScenes();
            // The flow returns to the selection after the fifth extra stage, so extra worlds must
            // be made of whole groups of five.
            EXPECT_EQ(info.totalScenes() % 5, 0);
        }
        for (int s = 0; s < info.totalScenes(); ++s) {
            // Every stage scene exists under its build index.
            EXPECT_FALSE(sm.NameOfBuildIndex(info.initialScene() + s).empty());
            const auto& sentences = info.ScenesInfo()[static_cast<std::size_t>(s)].m_OzlaSentences;
            // Extra stages are exempt; a stage of any other kind needs one to three sentences.
            if (info.worldType() != WorldType::DeruzeBox) {
                EXPECT_GE(sentences.size(), 1u);
                EXPECT_LE(sentences.size(), 3u);
            }
        }
    }
    EXPECT_EQ(worlds[0].worldType(), WorldType::Tutorial);
    EXPECT_EQ(sm.NameOfBuildIndex(worlds[0].initialScene()), "Tutorial1_1");
    // The same totals, 50 and 90, are used by the feather completion test for its generated
    // worlds.
    EXPECT_EQ(story, 50);
    EXPECT_EQ(extra, 90);
    EXPECT_EQ(ozla::Scenes::sharedInstance->StartDeruzeBoxIndex(), 14);
}

TEST_F(ShippedScenes, AStageEntersThroughTheFlowWithItsBackgroundAndHeroine) {
    ASSERT_TRUE(m_engine->scenes().LoadScene("ThingsToLoad"));
    ASSERT_TRUE(ozla::Scenes::sharedInstance->LoadWorld(1, 0));
    // The load is completed by running frames, so the scene list is compared only afterwards. It
    // must match exactly, background first, with the managers' own scene gone.
    m_engine->RunFrames(2);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Colinas", "Stage_1_0"}));
    EXPECT_NE(ozla::FondoManager::sharedInstance, nullptr);
    EXPECT_NE(ozla::LevelProperties::sharedInstance, nullptr);
    // Fatal, because the next line dereferences the instance to see that the stage has supplied
    // its player.
    ASSERT_NE(ozla::LogicGame::SharedInstance, nullptr);
    EXPECT_NE(ozla::LogicGame::SharedInstance->m_Player.get(), nullptr);
}

TEST_F(ShippedScenes, TheLoadingScreenOpensTheMainMenuOnceTheManagersAreReady) {
    ASSERT_TRUE(m_engine->scenes().LoadScene("LoadScreen"));
    // 300 lockstep frames of 1/60 s, five seconds of game time: an upper limit for reaching the
    // menu, not its expected duration.
    m_engine->RunFrames(60 * 5);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"MainMenu"}));
    EXPECT_NE(ozla::Scenes::sharedInstance, nullptr) << "the managers outlive their scene";
    EXPECT_NE(ozla::LogicGame::SharedInstance, nullptr);
}

}  // namespace
}  // namespace flow_test
