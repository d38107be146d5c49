// A stage from its start to the stage-complete panel: the exit's timings, the feather, deaths and the statistics.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/time.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/platform/screen.hpp"
#include "flow_fixture.hpp"
#include "game/player/player.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/logic_game.hpp"
#include "game/progress/recolectable_pluma.hpp"

namespace flow_test {
namespace {

using ozla::WorldType;
using Names = std::vector<std::string>;

// Switches for the optional pieces that StageJson writes. The defaults give a horizontal stage
// with its own fall limit but no camera. Tests set single fields by name, and C++ wants such names
// in declaration order, so moving a field can stop the tests from compiling.
struct StageParts {
    bool feather = true;
    bool platform = true;
    bool registry = true;
    bool vertical = false;
    bool camera = false;
    bool fallLimit = true;
};

// The heroine (no gravity, so she stays where she is put), the stage, its exit at x = 5, the feather at (0, 3) and
// one platform far from her. A platform without a sprite dissolves at once once triggered.
std::string StageJson(const StageParts& _p) {
    std::string stage = R"({"id": 2, "name": "Stage", "components": [{"type": "LevelProperties", "fields": {"m_IsVertical": )" +
                        std::string(_p.vertical ? "true" : "false") + "}}";
    if (_p.registry) stage += R"(, {"type": "PlatformManager", "fields": {"m_WaitingTime": 1}})";
    stage += R"(, {"type": "PauseMenu"}, {"type": "PanelProbe"}]})";
    // The entity array stays open after the exit. Each optional entity below therefore brings its
    // own leading comma, and the return closes the array, so the JSON is valid for any mix of
    // switches.
    std::string json = R"({"entities": [
      {"id": 1, "name": "Ozla", "tag": "Player", "position": [-5, 0, 0], "components": [
        {"type": "Rigidbody2D", "fields": {"m_GravityScale": 0}},
        {"type": "BoxCollider2D", "fields": {"m_Size": [0.5, 1]}},
        {"type": "Player"}]},
      )" + stage + R"(,
      {"id": 3, "name": "Exit", "position": [5, 0, 0], "components": [
        {"type": "BoxCollider2D", "fields": {"m_IsTrigger": true, "m_Size": [1, 2]}}, {"type": "ExitTrigger"}]})";
    if (_p.feather)
        json += R"(,
      {"id": 4, "name": "Feather", "position": [0, 3, 0], "components": [
        {"type": "BoxCollider2D", "fields": {"m_IsTrigger": true, "m_Size": [0.5, 0.5]}},
        {"type": "FloatingMovement", "fields": {"m_Magnitude": 0}},
        {"type": "RecolectablePluma", "fields": {"m_FloatingMovement": {"entity": 4}}}]})";
    if (_p.platform)
        json += R"(,
      {"id": 5, "name": "Platform", "position": [0, -3, 0], "components": [
        {"type": "BoxCollider2D", "fields": {"m_Size": [2, 0.5]}}, {"type": "DissolveEffectTriggerNew"}]})";
    if (_p.camera)
        json += R"(,
      {"id": 6, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "fields": {"m_OrthographicSize": 5}}]})";
    if (_p.fallLimit) json += R"(,
      {"id": 7, "name": "StageFallLimit", "tag": "FallLimit", "position": [0, -6, 0]})";
    return json + "]}";
}

// World 0 is a tutorial with one stage, world 1 a story with two. LoadWorld(1, 0) thus starts a
// story stage that has a next one, which lets a test check that finishing (1, 0) unlocks (1, 1).
const std::vector<WorldSpec> kStory = {{WorldType::Tutorial, 1}, {WorldType::History, 2}};

// Only writes the position, so a trigger can notice the move only in the frames run afterwards. An
// unknown name ends just this helper, and the calling test goes on.
void MoveTo(FlowGame& _g, const std::string& _name, glm::vec2 _p) {
    engine::Entity* e = _g.Find(_name);
    ASSERT_NE(e, nullptr) << _name;
    e->transform().SetPosition(glm::vec3(_p, 0.f));
}

ozla::Player* Heroine() { return ozla::LogicGame::SharedInstance ? ozla::LogicGame::SharedInstance->m_Player.get() : nullptr; }

// Plays the same exit in a fresh game per case and measures the game time from the heroine's
// arrival to the panel. The feather makes the exit wait for the registry only while something is
// left to dissolve, so the other three cases share the short window of 0.09 to 0.2 s.
TEST(StageExit, ThePanelOpensOnceAfterEveryPendingCondition) {
    struct Case {
        const char* name;
        StageParts parts;
        bool takeFeather;
        double minDelay, maxDelay;  // game seconds from the contact to the panel
        bool platformDissolves;
    };
    const std::vector<Case> cases = {
        {"without the feather: the stop alone", {}, false, 0.09, 0.2, false},
        {"with the feather: the stop and the registry's end, whichever is later", {}, true, 1.0, 1.3, true},
        // Nothing left to dissolve, so no end listener could fire: only the stop counts.
        {"with the feather and the registry already empty", {.platform = false}, true, 0.09, 0.2, false},
        {"with the feather and no registry at all", {.platform = false, .registry = false}, true, 0.09, 0.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowGame g(kStory, StageJson(c.parts));
        ASSERT_TRUE(g.scenes().LoadWorld(1, 0));
        g.Run(2);
        if (c.takeFeather) {
            MoveTo(g, "Ozla", {0.f, 3.f});
            g.Run(3);
            ASSERT_TRUE(ozla::LevelProperties::RecolectableFlag);
            ASSERT_TRUE(ozla::LevelProperties::RecolectableFlag2);
        }
        ozla::AnalyticsManager::sharedInstance->SetDeads(3);
        MoveTo(g, "Ozla", {5.f, 0.f});
        // Read before any frame runs, so the measured delay also holds the frames in which the
        // contact is noticed; the upper limits leave room for them.
        const double contact = engine::Time::time();
        // Three seconds outlast the longest window, 1.3 s, so a count of exactly one also shows
        // that the panel does not open again afterwards.
        g.RunSeconds(3.f);

        EXPECT_EQ(PanelProbe::s_calls, 1);
        EXPECT_GE(PanelProbe::s_lastTime - contact, c.minDelay);
        EXPECT_LE(PanelProbe::s_lastTime - contact, c.maxDelay);
        // Skipped for stages without a platform: Find gives null there as well, and the comparison
        // would yield true against the false in those rows.
        if (c.parts.platform) {
            EXPECT_EQ(g.Find("Platform") == nullptr, c.platformDissolves);
        }
        ozla::Player* p = Heroine();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->isDying());
        EXPECT_FALSE(p->isActive());
        EXPECT_EQ(p->m_RigidBody->gravityScale(), 0.f);
        // Recorded, with the feather when it was taken; the statistics name the stage passed.
        const auto& store = ozla::AutoSaveController::SharedInstance();
        EXPECT_TRUE(store.GetStagePassedInfo(1, 0));
        EXPECT_EQ(store.GetStageCollectableInfo(1, 0), c.takeFeather);
        EXPECT_TRUE(store.GetStageUnlockInfo(1, 1));
        // Fatal, because the next line indexes the list. The std::get calls below throw when a
        // value is stored as another type, so they pin the parameter types too.
        ASSERT_EQ(g.statistics().events.size(), 1u);
        const auto& e = g.statistics().events[0];
        EXPECT_EQ(e.name, "Level End");
        EXPECT_EQ(std::get<long long>(e.parameters.at("worldnumber")), 1);
        EXPECT_EQ(std::get<long long>(e.parameters.at("levelnumber")), 0);
        EXPECT_EQ(std::get<long long>(e.parameters.at("TotalLevelDeath")), 3);
        EXPECT_EQ(std::get<bool>(e.parameters.at("Pluma")), c.takeFeather);
        EXPECT_EQ(ozla::AnalyticsManager::sharedInstance->Deads(), 0);
    }
}

// Two exits that bypass the panel: a tutorial stage loads its successor directly, and a story
// stage finished with the completion flag set loads the congratulations.
TEST(StageExit, TutorialStagesChainAtOnceAndCompletionShowsTheCongratulations) {
    {
        SCOPED_TRACE("tutorial");
        FlowGame g({{WorldType::Tutorial, 2}}, StageJson({}));
        g.scenes().LoadWorld(0, 0);
        g.Run(2);
        MoveTo(g, "Ozla", {5.f, 0.f});
        g.Run(4);
        EXPECT_EQ(g.Loaded(), (Names{"FondoA", "Stage_0_1"}));
        EXPECT_EQ(PanelProbe::s_calls, 0);
    }
    {
        SCOPED_TRACE("every feather and stage done, congratulations not seen yet");
        FlowGame g(kStory, StageJson({}));
        g.scenes().LoadWorld(1, 0);
        ozla::AutoSaveController::SharedInstance().UpdateComplete100x100(true, false);
        g.Run(2);
        MoveTo(g, "Ozla", {5.f, 0.f});
        g.RunSeconds(0.5f);
        EXPECT_EQ(g.Loaded(), (Names{"Congrats"}));
        EXPECT_EQ(PanelProbe::s_calls, 0);
    }
}

// Follows one feather across the stage reload that a death causes. The old one outlives the
// reload, waits, flies to (0, 3) and is destroyed; the new stage's own feather stays hidden in the
// meantime.
TEST(Feather, CarriedThroughADeathItFliesHomeAndHandsOverToTheNewStagesFeather) {
    FlowGame g(kStory, StageJson({.platform = false}));
    g.scenes().LoadWorld(1, 0);
    g.Run(2);
    MoveTo(g, "Ozla", {0.f, 3.f});
    g.Run(3);
    ozla::RecolectablePluma* old = ozla::RecolectablePluma::m_ActualPlume;
    ASSERT_NE(old, nullptr);
    ASSERT_TRUE(old->m_FollowPlayer);
    // Away from home with her.
    MoveTo(g, "Ozla", {-4.f, 0.f});
    // From home to her it is 5 units, since (-4, 0) lies 4 across and 3 down from (0, 3). Asking
    // for more than 3 lets the feather trail behind her but proves that it left home.
    g.RunSeconds(1.f);
    // The Ref turns false once the feather is destroyed, which the raw pointer cannot show. The
    // where lambda reads through it, so it may be called only while oldRef holds.
    const engine::Ref<ozla::RecolectablePluma> oldRef(old);
    const auto where = [&] { return glm::vec2(oldRef->transform().position()); };
    ASSERT_GT(glm::length(where() - glm::vec2(0.f, 3.f)), 3.f);

    Heroine()->Die();
    g.RunSeconds(0.9f);
    ASSERT_TRUE(oldRef);
    EXPECT_GT(glm::length(where() - glm::vec2(0.f, 3.f)), 3.f) << "it waits a second before flying home";
    // The true includes inactive entities; the new feather is hidden at this point and would
    // otherwise be missed.
    auto feathers = g.engine().FindObjectsOfType<ozla::RecolectablePluma>(true);
    ASSERT_EQ(feathers.size(), 2u);
    ozla::RecolectablePluma* fresh = feathers[0] == old ? feathers[1] : feathers[0];
    EXPECT_FALSE(fresh->entity().activeSelf()) << "the new stage's feather waits hidden";
    EXPECT_EQ(ozla::RecolectablePluma::m_ActualPlume, fresh);
    EXPECT_FALSE(ozla::LevelProperties::RecolectableFlag) << "the new run starts without the feather";

    // Now 2.1 s after the death: the one-second wait is over and 1.1 s were left for the flight
    // home.
    g.RunSeconds(1.2f);
    EXPECT_FALSE(oldRef);
    feathers = g.engine().FindObjectsOfType<ozla::RecolectablePluma>(true);
    ASSERT_EQ(feathers.size(), 1u);
    EXPECT_TRUE(feathers[0]->entity().activeInHierarchy());
    EXPECT_LT(glm::length(glm::vec2(feathers[0]->transform().position()) - glm::vec2(0.f, 3.f)), 1e-3f);
    EXPECT_EQ(ozla::AnalyticsManager::sharedInstance->Deads(), 1);
}

TEST(Feather, ARecordedFeatherIsAGhostAndTakingItCountsNothing) {
    FlowGame g(kStory, StageJson({.platform = false}));
    // The save gets the world table first, then the feather of (1, 0) is marked as taken, all
    // before the stage loads, so that its feather starts as a ghost.
    ozla::AutoSaveController::SharedInstance().LoadInfo(g.scenes().GetWorldInfo());
    ozla::AutoSaveController::SharedInstance().UpdateStageCollectableInfo(1, 0, true, false);
    // Read after the mark, so it already holds that feather; an unchanged total at the end means
    // the second taking added none.
    const int before = ozla::AutoSaveController::SharedInstance().GetTotalFeathers();
    g.scenes().LoadWorld(1, 0);
    g.Run(2);
    ASSERT_NE(ozla::RecolectablePluma::m_ActualPlume, nullptr);
    EXPECT_TRUE(ozla::RecolectablePluma::m_ActualPlume->isGhost());
    MoveTo(g, "Ozla", {0.f, 3.f});
    g.Run(3);
    MoveTo(g, "Ozla", {5.f, 0.f});
    g.RunSeconds(1.5f);
    EXPECT_EQ(ozla::AutoSaveController::SharedInstance().GetTotalFeathers(), before);
    EXPECT_FALSE(g.scenes().PhotoUnlock());
}

TEST(StageStart, TheFallLimitAndTheOrientationFollowTheStage) {
    struct Case {
        bool vertical;
        bool existingLimit;
        float limitY;
    };
    // The camera sits at y = 0 with a half height of 5. In a horizontal stage the limit comes one
    // unit below its lower edge, -1 - 5 = -6. A vertical stage scales the half height by 16/9,
    // which gives -1 - 8.89 = -9.89. In the third case the stage brings its own limit at -6 and no
    // second one is added.
    for (const Case& c : {Case{true, false, -1.f - 5.f * 16.f / 9.f}, Case{false, false, -6.f}, Case{false, true, -6.f}}) {
        SCOPED_TRACE(std::string(c.vertical ? "vertical" : "horizontal") + (c.existingLimit ? ", own limit" : ", no limit"));
        // The screen state outlives a FlowGame, and the vertical case ends in AutoRotation, so
        // each pass starts from a known side. It is also the side expected back when the stage is
        // left.
        engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
        FlowGame g(kStory, StageJson({.platform = false, .vertical = c.vertical, .camera = true, .fallLimit = c.existingLimit}));
        g.scenes().LoadWorld(1, 0);
        g.Run(1);
        const auto limits = engine::FindGameObjectsWithTag("FallLimit");
        ASSERT_EQ(limits.size(), 1u);
        EXPECT_NEAR(limits[0]->transform().position().y, c.limitY, 1e-4f);
        EXPECT_EQ(ozla::LevelProperties::isVerticalLevel, c.vertical);
        if (!c.vertical) continue;
        EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeRight);
        // Leaving it: the recorded side for a moment, then free rotation.
        g.engine().scenes().LoadScene("Mapa");
        EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
        g.RunSeconds(0.2f);
        EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::AutoRotation);
    }
}

// Drives the manager directly instead of playing to the exit. Leaving or finishing clears the
// death count, while a retry sends its event and leaves the count alone.
TEST(Statistics, EventsCarryTheStageTheDeathsAndTheFlags) {
    FlowGame g(kStory);
    g.scenes().LoadWorld(1, 1);
    ozla::AnalyticsManager& a = *ozla::AnalyticsManager::sharedInstance;
    auto& events = g.statistics().events;

    a.SetDeads(2);
    ozla::AutoSaveController::SharedInstance().UpdateStagePassedInfo(1, 1, true, false);
    a.ExitLevel();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Exit");
    EXPECT_EQ(events[0].parameters.size(), 4u);
    EXPECT_EQ(std::get<long long>(events[0].parameters.at("worldnumber")), 1);
    EXPECT_EQ(std::get<long long>(events[0].parameters.at("levelnumber")), 1);
    EXPECT_EQ(std::get<long long>(events[0].parameters.at("TotalLevelDeath")), 2);
    EXPECT_TRUE(std::get<bool>(events[0].parameters.at("Passed")));
    EXPECT_EQ(a.Deads(), 0);

    a.SetDeads(4);
    a.RetryLevel();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].name, "Retry");
    EXPECT_EQ(events[1].parameters.size(), 2u);
    EXPECT_EQ(a.Deads(), 4) << "a retry keeps the count";

    // Switched off: nothing is sent, but finishing or leaving still starts the count again.
    a.m_SendAnalytics = false;
    a.FinishLevel();
    EXPECT_EQ(a.Deads(), 0);
    a.SetDeads(1);
    a.ExitLevel();
    a.RetryLevel();
    EXPECT_EQ(a.Deads(), 0);
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
}  // namespace flow_test
