// The scene flow between stages: which scenes load after a stage is passed, and what is recorded.
#include <gtest/gtest.h>

#include <functional>

#include "flow_fixture.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/level_properties.hpp"

namespace flow_test {
namespace {

using ozla::WorldType;
using Names = std::vector<std::string>;

// 0 tutorial (2), 1 story (2), 2 interlude (1), 3 story (1), 4 last story (1), 5 extra (6), 6 extra (1).
const std::vector<WorldSpec> kWorlds = {{WorldType::Tutorial, 2}, {WorldType::History, 2}, {WorldType::Tutorial, 1},
                                        {WorldType::History, 1},  {WorldType::History, 1}, {WorldType::DeruzeBox, 6},
                                        {WorldType::DeruzeBox, 1}};

ozla::AutoSaveController& Store() { return ozla::AutoSaveController::SharedInstance(); }

struct FlowCase {
    const char* name;
    int world, stage;      // the stage passed
    Names loaded;          // scenes loaded afterwards
    int nextWorld, nextStage;  // Scenes.ActualLevel afterwards
    int historyLevelDelta, deruzeLevelDelta;
    std::function<void(FlowGame&)> more;
};

TEST(SceneFlow, PassingAStageGoesWhereTheCatalogueSays) {
    const std::vector<FlowCase> cases = {
        {"story to next stage of the world", 1, 0, {"FondoB", "Stage_1_1"}, 1, 1, 0, 0, nullptr},
        {"story world into the next story world", 3, 0, {"FondoA", "Stage_4_0"}, 4, 0, 0, 0, nullptr},
        {"tutorial to the map", 0, 1, {"Mapa"}, 1, 0, 1, 0, nullptr},
        {"story into an interlude goes by the map", 1, 1, {"Mapa"}, 2, 0, 0, 0, nullptr},
        {"interlude straight into the story", 2, 0, {"FondoB", "Stage_3_0"}, 3, 0, 1, 0, nullptr},
        {"last story stage to the credits", 4, 0, {"Credits"}, 5, 0, 0, 0,
         [](FlowGame&) { EXPECT_TRUE(Store().GetHistoryComplete()); }},
        {"first extra stage of a group to the next", 5, 0, {"FondoB", "Stage_5_1"}, 5, 1, 0, 0, nullptr},
        {"fifth extra stage back to the selection", 5, 4, {"CajonSastre"}, 5, 5, 0, 0, nullptr},
        {"end of an extra world back to the selection", 5, 5, {"CajonSastre"}, 6, 0, 0, 1, nullptr},
        {"last stage of the catalogue: selection, nothing after it", 6, 0, {"CajonSastre"}, 0, 14, 0, 1,
         [](FlowGame& _g) {
             // The scene index ran past the catalogue; no stage of world 0 was unlocked by it.
             EXPECT_FALSE(Store().GetStageUnlockInfo(0, 1));
             EXPECT_FALSE(Store().GetHistoryComplete());
             (void)_g;
         }},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        FlowGame g(kWorlds);
        ASSERT_TRUE(g.scenes().LoadWorld(c.world, c.stage));
        g.Run(2);
        ASSERT_EQ(g.Loaded(), (Names{FlowGame::FondoName(c.world), FlowGame::StageName(c.world, c.stage)}));
        const int history = g.scenes().m_LastHistoryLevel, deruze = g.scenes().m_LastDeruzeLevel;

        g.scenes().UpdateStagesInfo();
        EXPECT_TRUE(Store().GetStagePassedInfo(c.world, c.stage));
        EXPECT_EQ(g.scenes().LastLevel(), std::make_pair(c.world, c.stage));
        g.scenes().NextScene(false);
        g.Run(3);
        EXPECT_EQ(g.Loaded(), c.loaded);
        EXPECT_EQ(g.scenes().ActualLevel(), std::make_pair(c.nextWorld, c.nextStage));
        EXPECT_EQ(g.scenes().m_LastHistoryLevel - history, c.historyLevelDelta);
        EXPECT_EQ(g.scenes().m_LastDeruzeLevel - deruze, c.deruzeLevelDelta);
        if (c.nextStage < kWorlds[static_cast<std::size_t>(c.nextWorld)].stages) {
            EXPECT_TRUE(Store().GetStageUnlockInfo(c.nextWorld, c.nextStage));
        }
        if (c.more) c.more(g);
    }
}

TEST(SceneFlow, ADoubleTapWhileAStageUnloadsLoadsOnce) {
    FlowGame g(kWorlds);
    g.scenes().LoadWorld(1, 0);
    g.Run(1);
    g.scenes().UpdateStagesInfo();
    g.scenes().NextScene(false);
    EXPECT_TRUE(g.scenes().m_Unloading);
    g.scenes().NextScene(false);  // ignored
    g.scenes().ResetScene();      // ignored
    g.Run(3);
    EXPECT_EQ(g.Loaded(), (Names{"FondoB", "Stage_1_1"}));
    EXPECT_FALSE(g.scenes().m_Unloading);
}

TEST(SceneFlow, RetryAfterThePanelReplaysTheStageJustPassed) {
    FlowGame g(kWorlds);
    g.scenes().LoadWorld(1, 0);
    g.Run(1);
    g.scenes().UpdateStagesInfo();
    g.scenes().RetryScene();
    g.Run(2);
    EXPECT_EQ(g.Loaded(), (Names{"FondoB", "Stage_1_0"}));
    EXPECT_EQ(g.scenes().ActualLevel(), std::make_pair(1, 0));
    // The retry was reported for the stage the flow pointed at when it was asked for: the next one.
    ASSERT_EQ(g.statistics().events.size(), 1u);
    EXPECT_EQ(g.statistics().events[0].name, "Retry");
    EXPECT_EQ(std::get<long long>(g.statistics().events[0].parameters.at("levelnumber")), 1);
}

TEST(SceneFlow, LoadWorldClampsTheStageAndRefusesUnknownWorlds) {
    FlowGame g(kWorlds);
    EXPECT_FALSE(g.scenes().LoadWorld(42, 0));
    EXPECT_FALSE(g.scenes().LoadWorld(-1, 0));
    ASSERT_TRUE(g.scenes().LoadWorld(1, 99));
    g.Run(1);
    EXPECT_EQ(g.Loaded(), (Names{"FondoB", "Stage_1_1"}));
    // World 0's first stage is always open, and entering the tutorial writes it.
    EXPECT_TRUE(g.scenes().LoadWorld(0, 0));
    EXPECT_TRUE(Store().GetStageUnlockInfo(0, 0));
    EXPECT_EQ(g.scenes().StartDeruzeBoxIndex(), 5);
    EXPECT_EQ(g.scenes().GetScenePowers(1, 1), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(g.scenes().GetSceneTittle(3, 0), "stage_3_0_title");
    EXPECT_EQ(g.scenes().GetSceneTittle(3, 5), "");
}

// Records the stage (w, s) as passed in one step of the flow, with or without its feather.
void Pass(FlowGame& _g, int _world, int _stage, bool _feather) {
    ozla::LevelProperties::RecolectableFlag = _feather;
    const int build = _g.scenes().GetWorldInfo()[static_cast<std::size_t>(_world)].initialScene() + _stage;
    _g.scenes().UpdateActualStageInfo(_world, build);
}

TEST(Feathers, AFeatherIsCountedOnceAndTheStageAlwaysPassed) {
    FlowGame g(kWorlds);
    g.scenes().LoadWorld(1, 0);
    ozla::LevelProperties::RecolectableFlag = true;
    g.scenes().UpdateStagesInfo();
    EXPECT_EQ(Store().GetTotalFeathers(), 1);
    EXPECT_TRUE(Store().GetStageCollectableInfo(1, 0));
    // Passed again with the feather taken again: the count stays.
    g.scenes().LoadWorld(1, 0);
    ozla::LevelProperties::RecolectableFlag = true;
    g.scenes().UpdateStagesInfo();
    EXPECT_EQ(Store().GetTotalFeathers(), 1);
    // Without the feather nothing is counted, but the stage is passed.
    Pass(g, 1, 1, false);
    EXPECT_TRUE(Store().GetStagePassedInfo(1, 1));
    EXPECT_FALSE(Store().GetStageCollectableInfo(1, 1));
    EXPECT_EQ(Store().GetTotalFeathers(), 1);
}

TEST(Feathers, EveryTenthStoryFeatherUnlocksAPhotoAndExtraFeathersNever) {
    FlowGame g({{WorldType::Tutorial, 1}, {WorldType::History, 20}, {WorldType::DeruzeBox, 15}});
    std::vector<int> photoAt;
    for (int s = 0; s < 20; ++s) {
        g.scenes().SetPhotoUnlock(false);
        Pass(g, 1, s, true);
        if (g.scenes().PhotoUnlock()) photoAt.push_back(Store().GetTotalFeathers());
    }
    EXPECT_EQ(photoAt, (std::vector<int>{10, 20}));
    // A feather already recorded changes nothing, even on a multiple of ten.
    g.scenes().SetPhotoUnlock(false);
    Pass(g, 1, 19, true);
    EXPECT_FALSE(g.scenes().PhotoUnlock());
    // The story count stands at 20; extra feathers, ten of them included, never unlock a photo.
    for (int s = 0; s < 15; ++s) Pass(g, 2, s, true);
    EXPECT_EQ(Store().GetTotalFeathersDeruzeBox(), 15);
    EXPECT_FALSE(g.scenes().PhotoUnlock());
}

TEST(Feathers, CompletionIsEveryStoryAndExtraFeatherWhateverTheOrder) {
    // A tutorial world's feather is a lesson (the shipped ones never mark their stage), so 100 % leaves those stages
    // out; the extra counter still counts whatever the store recorded.
    struct Case {
        const char* name;
        bool tutorialFeather;
        int last;   // world whose last feather comes last
        bool extraMissing;
        bool complete;
    };
    const Case cases[] = {
        {"the last story feather comes last", true, 1, false, true},
        {"the last extra feather comes last", true, 2, false, true},
        {"the tutorial feather never taken", false, 2, false, true},
        {"an extra feather missing", true, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowGame g({{WorldType::Tutorial, 1}, {WorldType::History, 50}, {WorldType::DeruzeBox, 90}});
        if (c.tutorialFeather) Pass(g, 0, 0, true);
        for (int s = 0; s < 49; ++s) Pass(g, 1, s, true);
        for (int s = 0; s < 89; ++s) Pass(g, 2, s, true);
        if (c.last != 1) Pass(g, 1, 49, true);
        if (c.last != 2) Pass(g, 2, 89, true);
        EXPECT_FALSE(Store().GetGame100x100Complete()) << "one feather short";
        if (c.last == 1) Pass(g, 1, 49, true);
        if (c.last == 2) Pass(g, 2, 89, !c.extraMissing);
        EXPECT_EQ(Store().GetGame100x100Complete(), c.complete);
        EXPECT_EQ(g.scenes().AllFeathersCollected(), c.complete);
        // The file's counters stay as they were: the story and everything else.
        EXPECT_EQ(Store().GetTotalFeathers(), 50);
        EXPECT_EQ(Store().GetTotalFeathersDeruzeBox(), (c.tutorialFeather ? 91 : 90) - (c.extraMissing ? 1 : 0));
    }
}

TEST(Feathers, ASaveWithEveryFeatherButNoMarkIsCompleteAfterItsNextStage) {
    FlowGame g({{WorldType::Tutorial, 1}, {WorldType::History, 2}});
    for (const auto& [w, s] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 1}}) Store().UpdateStageCollectableInfo(w, s, true, false);
    ASSERT_FALSE(Store().GetGame100x100Complete());
    Pass(g, 1, 0, false);
    EXPECT_TRUE(Store().GetGame100x100Complete());
}

}  // namespace
}  // namespace flow_test
