/*
 * Checks the OurMaths helpers on a headless engine in lockstep: delayed actions on game or real
 * time, the scaling of a transform, and the asset folder.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "game/support/our_maths.hpp"
#include "support/temp_dir.hpp"

using namespace engine;
using ozla::OurMaths;

namespace {

class Host : public Behaviour {};

class OurMathsTest : public ::testing::Test {
protected:
    Engine MakeEngine() { return Engine(EngineConfig{.assetPath = "/nonexistent", .dataPath = dir.path(), .lockstep = true, .headless = true}); }
    // Outlives the engine that a test keeps as a local, so the data folder exists as long as the
    // engine runs.
    ozla_test::TempDir dir;
};

}  // namespace

TEST_F(OurMathsTest, WaitOfZeroRunsWhileStarting) {
    Engine e = MakeEngine();
    auto* host = e.CreateEntity("h")->AddComponent<Host>();
    bool ran = false;
    host->StartRoutine(OurMaths::WaitAndDo(0.f, [&] { ran = true; }, false));
    EXPECT_TRUE(ran);
}

TEST_F(OurMathsTest, GameTimeWaitHoldsWhilePausedRealTimeDoesNot) {
    Engine e = MakeEngine();
    auto* host = e.CreateEntity("h")->AddComponent<Host>();
    Time::SetTimeScale(0.f);
    bool game = false, real = false;
    host->StartRoutine(OurMaths::WaitAndDo(1.f, [&] { game = true; }, false));
    host->StartRoutine(OurMaths::WaitAndDo(1.f, [&] { real = true; }, true));
    // In lockstep 60 frames make one second, so 59 fall one frame short of the wait and the next
    // one ends it. The game-time wait makes no progress at scale 0 and gets its 60 frames once the
    // scale is back to 1.
    e.RunFrames(59);
    EXPECT_FALSE(real);
    e.RunFrames(1);
    EXPECT_TRUE(real);
    e.RunFrames(120);
    EXPECT_FALSE(game);
    Time::SetTimeScale(1.f);
    e.RunFrames(60);
    EXPECT_TRUE(game);
}

TEST_F(OurMathsTest, ScaleMultipliesEachAxis) {
    Engine e = MakeEngine();
    Entity* a = e.CreateEntity("a");
    a->transform().SetLocalScale({1, 2, 3});
    OurMaths::ScaleTransform(a->transform(), {-1, 0.5f, 2});
    EXPECT_EQ(a->transform().localScale(), glm::vec3(-1, 1, 6));
}

TEST_F(OurMathsTest, AssetBaseIsThePlainFolderOnDesktop) {
    Engine e = MakeEngine();
    EXPECT_EQ(OurMaths::streamingAssetsPath(), "/nonexistent/");
}
