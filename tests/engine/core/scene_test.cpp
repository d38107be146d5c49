/*
 * Checks loading, unloading and switching of scenes from files, both at once and over frames. The
 * fixture writes a build list and three one-entity scenes before an engine is made, and the tests
 * tell which scenes are present by looking up the entity named after each. Asynchronous requests
 * finish only as frames run, so the tests check the state before and after RunFrames. Loads
 * requested from inside an update go through the Recorder's onUpdate callback.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/io/file_system.hpp"
#include "support/temp_dir.hpp"
#include "test_types.hpp"

using namespace engine;

namespace {

// The name and tag are pasted into the JSON without escaping, so they must not contain quotes or
// backslashes. The Recorder gives tests a hook into the entity's update.
std::string OneEntityScene(const std::string& _name, const std::string& _tag = "Untagged") {
    return R"({"entities": [{"id": 1, "name": ")" + _name + R"(", "tag": ")" + _tag + R"(", "components": [{"type": "Recorder"}]}]})";
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        core_test::RegisterTestTypes();
        // The journal is one static list shared by the whole test process, so entries from earlier
        // tests would otherwise remain.
        core_test::ClearJournal();
        FileSystem::CreateDirectories(assets.File("scenes"));
        // The position in this list is the build index: Menu is 0, Stage 1 and Background 2.
        // LoadScene(2) therefore loads Background, and index 7 has no scene.
        FileSystem::WriteFile(assets.File("scenes/build.json"), R"({"scenes": ["Menu", "Stage", "Background"]})");
        FileSystem::WriteFile(assets.File("scenes/Menu.scene.json"), OneEntityScene("menu"));
        FileSystem::WriteFile(assets.File("scenes/Stage.scene.json"), OneEntityScene("stage"));
        FileSystem::WriteFile(assets.File("scenes/Background.scene.json"), OneEntityScene("background"));
    }
    Engine MakeEngine() { return Engine(EngineConfig{.assetPath = assets.path(), .dataPath = data.path(), .lockstep = true, .headless = true}); }
    ozla_test::TempDir assets, data;
};

}  // namespace

TEST_F(SceneTest, SingleLoadReplacesAdditiveLoadAdds) {
    Engine e = MakeEngine();
    ASSERT_EQ(e.scenes().sceneCountInBuildSettings(), 3);
    ASSERT_TRUE(e.scenes().LoadScene("Menu"));
    EXPECT_EQ(e.scenes().GetActiveScene()->name(), "Menu");

    ASSERT_TRUE(e.scenes().LoadScene(2, LoadSceneMode::Single));
    EXPECT_EQ(e.scenes().sceneCount(), 1);
    EXPECT_EQ(e.Find("menu"), nullptr);
    EXPECT_EQ(e.scenes().GetActiveScene()->name(), "Background");

    ASSERT_TRUE(e.scenes().LoadScene("Stage", LoadSceneMode::Additive));
    EXPECT_EQ(e.scenes().sceneCount(), 2);
    EXPECT_EQ(e.scenes().GetActiveScene()->name(), "Background");  // additive loads keep the active scene
    EXPECT_NE(e.Find("stage"), nullptr);
    EXPECT_NE(e.Find("background"), nullptr);

    EXPECT_FALSE(e.scenes().LoadScene("Nowhere"));
    EXPECT_FALSE(e.scenes().LoadScene(7));
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrameWithNotification) {
    Engine e = MakeEngine();
    e.scenes().LoadScene("Menu");
    std::vector<std::string> loaded;
    // Added after Menu was loaded, so only later loads are recorded. A "+" marks an additive load,
    // which gives "Stage+".
    e.scenes().AddSceneLoadedListener([&](Scene& _s, LoadSceneMode _m) { loaded.push_back(_s.name() + (_m == LoadSceneMode::Additive ? "+" : "")); });

    bool completed = false;
    auto op = e.scenes().LoadSceneAsync("Stage", LoadSceneMode::Additive);
    // Attaching the callback after the request is early enough, because the operation cannot
    // complete before a frame runs.
    op->OnCompleted([&](AsyncOperation& _op) { completed = _op.succeeded(); });
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(e.Find("stage"), nullptr);
    e.RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_NE(e.Find("stage"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Stage+"}));

    auto unload = e.scenes().UnloadSceneAsync("Stage");
    ASSERT_TRUE(unload);
    EXPECT_NE(e.Find("stage"), nullptr);
    e.RunFrames(1);
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(e.Find("stage"), nullptr);
    // Unloading a scene that is not loaded returns null. Loading an unknown one returns an
    // operation that finishes without success, as checked below.
    EXPECT_EQ(e.scenes().UnloadSceneAsync("Stage"), nullptr);  // not loaded any more

    auto missing = e.scenes().LoadSceneAsync("Nowhere");
    e.RunFrames(1);
    EXPECT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->succeeded());
}

TEST_F(SceneTest, AsyncLoadRequestedInsideAFrameCompletesNextFrame) {
    Engine e = MakeEngine();
    e.scenes().LoadScene("Menu");
    auto* r = e.Find("menu")->GetComponent<core_test::Recorder>();
    std::shared_ptr<AsyncOperation> op;
    r->onUpdate = [&](core_test::Recorder&) {
        // The update runs again in the second frame, so without this check a new request would
        // replace the operation under test.
        if (!op) op = e.scenes().LoadSceneAsync("Stage", LoadSceneMode::Additive);
    };
    e.RunFrames(1);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    e.RunFrames(1);
    EXPECT_TRUE(op->isDone());
}

TEST_F(SceneTest, PersistentEntitiesSurviveSingleLoadsAndMoveBetweenScenes) {
    Engine e = MakeEngine();
    e.scenes().LoadScene("Menu");
    Entity* manager = e.CreateEntity("manager");
    Entity* child = e.CreateEntity("child");
    child->transform().SetParent(&manager->transform());
    // Called on the child, yet the parent moves as well, as the next check shows.
    e.scenes().DontDestroyOnLoad(*child);  // moves the whole hierarchy
    EXPECT_EQ(manager->scene(), &e.scenes().persistentScene());

    e.scenes().LoadScene("Stage");
    // Comparing pointers shows that the same entity survived, not a new one with the same name.
    EXPECT_EQ(e.Find("manager"), manager);
    EXPECT_EQ(e.Find("menu"), nullptr);

    Entity* stageEntity = e.Find("stage");
    ASSERT_NE(stageEntity, nullptr);
    e.scenes().LoadScene("Background", LoadSceneMode::Additive);
    Scene* bg = e.scenes().GetSceneByName("Background");
    e.scenes().MoveGameObjectToScene(*stageEntity, *bg);
    e.scenes().UnloadSceneAsync("Stage");
    e.RunFrames(1);
    EXPECT_EQ(e.Find("stage"), stageEntity);  // moved out before its scene went away
}

TEST_F(SceneTest, SyncLoadInsideAFrameWaitsForThePhaseToEnd) {
    Engine e = MakeEngine();
    e.scenes().LoadScene("Menu");
    auto* r = e.Find("menu")->GetComponent<core_test::Recorder>();
    bool stillThere = false;
    r->onUpdate = [&](core_test::Recorder& _self) {
        // Limits the load to one request. Recorder::Update calls a copy of the callback, so
        // clearing the member here does not destroy the lambda while it is running.
        _self.onUpdate = nullptr;
        e.scenes().LoadScene("Stage");
        stillThere = e.Find("menu") != nullptr;  // the caller is not pulled from under its own feet
    };
    e.RunFrames(1);
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(e.Find("menu"), nullptr);
    EXPECT_NE(e.Find("stage"), nullptr);
}

TEST_F(SceneTest, SceneFileThatIsNotASceneFailsToLoadAndKeepsWhatWasLoaded) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The length of 11 is given for the random bytes because they contain a zero byte, at which a
    // plain C string would end: 4 bytes plus the 7 letters of "garbage".
    const Case cases[] = {
        {"empty", ""},
        {"random bytes", std::string("\x89\x01\xfe\x00garbage", 11)},
        {"cut short", R"({"entities": [{"id": 1, "name": "sta)"},
        {"no entity list", R"({"things": []})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the good Stage file from SetUp. A new engine is then made for each case, so no
        // case depends on what an earlier one loaded.
        FileSystem::WriteFile(assets.File("scenes/Stage.scene.json"), c.text);
        Engine e = MakeEngine();
        ASSERT_TRUE(e.scenes().LoadScene("Menu"));
        EXPECT_FALSE(e.scenes().LoadScene("Stage")) << "a single load of a damaged file is not a success";
        EXPECT_NE(e.Find("menu"), nullptr) << "and the scene already there stays";
        EXPECT_EQ(e.scenes().GetSceneByName("Stage"), nullptr);
        auto op = e.scenes().LoadSceneAsync("Stage", LoadSceneMode::Additive);
        e.RunFrames(1);
        EXPECT_TRUE(op->isDone());
        EXPECT_FALSE(op->succeeded());
    }
}
