// The map built from seeded saves: which points show, what they show, the clouds and the rocks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/anim/animator.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/map/map_controller.hpp"
#include "game/ui/map/map_stage_controller.hpp"
#include "map_fixture.hpp"
#include "support/temp_dir.hpp"

namespace map_test {
namespace {

using ozla::AutoSaveController;
using ozla::MapController;

bool Shown(const engine::Entity* _e) { return _e && _e->activeInHierarchy(); }

TEST(MapBuild, ShowsOnlyTheUnlockedPointsNumberedAlongTheStory) {
    struct Case {
        const char* name;
        int world, stage;  // last stage unlocked; -1: a fresh save
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        // The first visit opens the tutorial's marker by itself.
        {"fresh save", -1, 0, {"T"}},
        {"mid-game", 3, 2, {"T", "1", "2", "3", "4", "I", "5", "6", "7"}},
        {"into world 5", 5, 0, {"T", "1", "2", "3", "4", "I", "5", "6", "7", "8", "9", "II", "10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapGame game;
        if (c.world >= 0) SeedStory(c.world, c.stage);
        game.OpenMap();
        EXPECT_EQ(game.ShownLabels(), c.labels);
        const MapController* map = game.Map();
        EXPECT_EQ(map->m_TotalUnlocked, static_cast<int>(c.labels.size()));
        ASSERT_EQ(map->m_Stages.size(), c.labels.size());
        for (std::size_t i = 0; i < map->m_Stages.size(); ++i) EXPECT_EQ(map->m_Stages[i]->m_Index, static_cast<int>(i));
        EXPECT_TRUE(AutoSaveController::SharedInstance().GetStageUnlockInfo(0, 0));
    }
}

TEST(MapBuild, FullStoryShowsFiftyStagesAndSixMarkers) {
    MapGame game;
    SeedStory(13, 7);
    game.OpenMap();
    const std::vector<std::string> labels = game.ShownLabels();
    ASSERT_EQ(labels.size(), 56u);
    EXPECT_EQ(labels.back(), "50");
    int markers = 0;
    for (const std::string& l : labels) markers += (l == "T" || l == "I" || l == "II" || l == "III" || l == "IV" || l == "V");
    EXPECT_EQ(markers, 6);
}

TEST(MapBuild, PassedPointsShowTheirFeatherAndTheOpenOneGlows) {
    MapGame game;
    SeedStory(3, 2, {{1, 0}, {3, 1}});
    game.OpenMap();
    struct Case {
        int world, stage;
        bool feather, glow;
    };
    const Case cases[] = {
        {1, 0, true, false},   // passed, feather taken
        {1, 1, false, false},  // passed without it
        {3, 1, true, false},
        {3, 2, false, true},   // open, not passed yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.world) + "-" + std::to_string(c.stage));
        ozla::MapStageController* p = game.Point(c.world, c.stage);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Shown(&p->m_featherImage->entity()), c.feather);
        EXPECT_EQ(Shown(&p->m_particles->entity()), c.glow);
    }
    EXPECT_FALSE(Shown(&game.Point(3, 3)->entity()));
}

TEST(MapBuild, CloudsClearAsTheWorldsOpen) {
    {
        MapGame game;
        SeedStory(3, 2);
        game.OpenMap({}, 3);
        const MapController* map = game.Map();
        ASSERT_GE(map->m_cloudsAnimators.size(), 3u);
        // Markers T and I are open and worlds 1 and 3 have begun: their clouds are gone; the next one is whole.
        EXPECT_FALSE(Shown(&map->m_cloudsAnimators[0]->entity()));
        EXPECT_FALSE(Shown(&map->m_cloudsAnimators[1]->entity()));
        EXPECT_TRUE(Shown(&map->m_cloudsAnimators[2]->entity()));
        EXPECT_EQ(map->m_cloudsAnimators[2]->GetCurrentStateInfo().name, "Covering");
    }
    // A marker open before its world: the cloud clears ("Despejar") but stays on until the world begins.
    MapGame fresh;
    fresh.OpenMap({}, 3);
    const engine::Animator* first = fresh.Map()->m_cloudsAnimators[0].get();
    EXPECT_TRUE(Shown(&first->entity()));
    EXPECT_EQ(first->GetCurrentStateInfo().name, "Clearing");
}

TEST(MapBuild, RocksHoldTheViewThenDissolveOnceAndNeverAgain) {
    MapGame game;
    SeedStory(6, 5);
    game.OpenMap();
    MapController* map = game.Map();
    ASSERT_TRUE(Shown(&map->m_rockImage->entity()));
    map->m_scrollRect->SetVerticalNormalizedPosition(1.f);
    game.Run(2);
    EXPECT_FLOAT_EQ(map->m_scrollRect->verticalNormalizedPosition(), MapController::kRockScrollCap);
    EXPECT_FALSE(AutoSaveController::SharedInstance().GetReturnMapUnlock());

    // Marker III opens: the next visit dissolves the rocks (1 s wait, 3 s sweep) and records it at once.
    ASSERT_TRUE(AutoSaveController::SharedInstance().UpdateStageUnlockInfo(7, 0, true, true));
    game.OpenMap({}, 1);
    map = game.Map();
    EXPECT_TRUE(map->IsDissolvingRocks());
    EXPECT_TRUE(Shown(map->m_rockNoTouchPanel.get()));
    EXPECT_TRUE(AutoSaveController::SharedInstance().GetReturnMapUnlock());
    const engine::Image* rocks = map->m_rockImage.get();
    EXPECT_FLOAT_EQ(rocks->material().GetFloat("_DissolveMaskOffset"), map->m_initialValue);
    game.Run(60 * 2 + 30);  // 2.5 s: half-way through the sweep
    const float mid = rocks->material().GetFloat("_DissolveMaskOffset");
    EXPECT_GT(mid, map->m_initialValue + 100.f);
    EXPECT_LT(mid, map->m_finalValue - 100.f);
    EXPECT_TRUE(game.Until([&] { return !map->IsDissolvingRocks(); }, 120));
    EXPECT_FALSE(Shown(&rocks->entity()));
    EXPECT_FALSE(Shown(map->m_rockNoTouchPanel.get()));
    map->m_scrollRect->SetVerticalNormalizedPosition(1.f);
    game.Run(2);
    EXPECT_GT(map->m_scrollRect->verticalNormalizedPosition(), 0.9f);

    // Later visits: no rocks, no cap, no second dissolve.
    game.OpenMap({}, 1);
    map = game.Map();
    EXPECT_FALSE(map->IsDissolvingRocks());
    EXPECT_FALSE(Shown(&map->m_rockImage->entity()));
    EXPECT_FALSE(Shown(map->m_rockNoTouchPanel.get()));
}

// Scene data the map cannot rely on: fewer places than the story needs, or none at all. The extra points are
// left out, the view stays in range, and nothing is read past an end.
TEST(MapBuild, ShortOrEmptyPlaceListsBuildWhatFits) {
    struct Case {
        const char* name;
        std::size_t places;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        // One place: only the tutorial's marker fits (and first and last place are one: no span to divide by).
        {"one place", 1, {"T"}},
        // Seven places: world 3 finds one left, marker II none.
        {"seven places", 7, {"T", "1", "2", "3", "4", "I", "5"}},
        {"no places", 0, {}},
    };
    for (const bool touch : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (touch ? " touch" : " desktop"));
            MapGame game(touch);
            SeedStory(5, 0);
            ozla::Scenes::sharedInstance->m_LastHistoryLevel = 3;
            game.OpenMap([&](MapController& _m) { _m.m_mapStagesPoints.resize(c.places); });
            EXPECT_EQ(game.ShownLabels(), c.labels);
            const float n = game.Map()->m_scrollRect->verticalNormalizedPosition();
            EXPECT_GE(n, 0.f);
            EXPECT_LE(n, 1.f);
        }
    }
}

TEST(MapBuild, SceneKeepsThePlacesOfTheMapArt) {
    MapGame game;
    game.OpenMap();
    const MapController* map = game.Map();
    const std::string manifest = ozla_test::AssetDir() + "/sprites/map_background.json";
    const std::optional<std::string> text = engine::FileSystem::ReadFile(manifest);
    ASSERT_TRUE(text) << manifest;
    const nlohmann::json points = nlohmann::json::parse(*text)["points"];
    ASSERT_EQ(map->m_mapStagesPoints.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec2 at = engine::RectTransform::Of(*map->m_mapStagesPoints[i])->anchoredPosition();
        EXPECT_EQ(at, glm::vec2(points[i][0].get<float>(), points[i][1].get<float>())) << "place " << i;
    }
}

}  // namespace
}  // namespace map_test
