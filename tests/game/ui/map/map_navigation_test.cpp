// Keys and pads on the map: the selector walks the open road, the selected point stays in view, and the view
// opens on the point last played even when that index is past the open points.
#include <gtest/gtest.h>

#include "engine/core/entity.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/map/map_controller.hpp"
#include "game/ui/map/map_pop_up_controller.hpp"
#include "game/ui/map/map_stage_controller.hpp"
#include "map_fixture.hpp"

namespace map_test {
namespace {

using engine::KeyCode;
using ozla::MapController;

engine::Entity* Selected() {
    engine::EventSystem* events = engine::EventSystem::current();
    return events ? events->currentSelectedGameObject() : nullptr;
}

// Arrows towards a far point, by the larger of the two distances, as a player (or the autopilot) steers: the
// selection gets there, stays on the map's points, and every point it passes is on screen with the ring on it,
// the ring whole inside the view and below the header.
TEST(MapNavigation, SelectedPointStaysInViewOnTheWay) {
    MapGame game;
    SeedStory(9, 3);
    game.OpenMap({}, 3);
    MapController* map = game.Map();
    const int last = static_cast<int>(map->m_Stages.size()) - 1;
    EXPECT_EQ(map->m_LevelWithSelector, last);
    ASSERT_EQ(Selected(), &map->m_Stages[last]->entity());
    for (const int target : {0, last, last / 2}) {
        SCOPED_TRACE("towards point " + std::to_string(target));
        bool reached = false;
        for (int press = 0; press < 120 && !reached; ++press) {
            const glm::vec2 from = game.CentreOf(map->m_Stages[map->m_LevelWithSelector]->entity());
            const glm::vec2 to = game.CentreOf(map->m_Stages[target]->entity());
            const glm::vec2 d = to - from;
            game.Key(std::abs(d.x) > std::abs(d.y) ? (d.x > 0 ? KeyCode::RightArrow : KeyCode::LeftArrow)
                                                   : (d.y > 0 ? KeyCode::UpArrow : KeyCode::DownArrow));
            game.Run(1);
            const engine::Entity& point = map->m_Stages[map->m_LevelWithSelector]->entity();
            ASSERT_EQ(Selected(), &point);
            const glm::vec2 at = game.CentreOf(point);
            EXPECT_GE(at.y, 0.f);
            EXPECT_LE(at.y, 1080.f);
            EXPECT_EQ(game.CentreOf(map->m_Selector.get()[0]), at);
            // The whole ring, not just the point, and clear of the header unless the map can go no higher.
            const engine::UiRect ring = engine::RectTransform::Of(*map->m_Selector)->screenRect();
            const engine::UiRect view = engine::RectTransform::Of(map->m_scrollRect->entity())->screenRect();
            EXPECT_GE(ring.y, view.y);
            EXPECT_LE(ring.max().y, view.max().y);
            if (map->m_scrollRect->verticalNormalizedPosition() < 0.999f) {
                EXPECT_LE(ring.max().y, view.max().y - map->m_topInset);
            }
            reached = map->m_LevelWithSelector == target;
        }
        EXPECT_TRUE(reached);
    }
}

TEST(MapNavigation, ReturnOpensThePopUpAndEscapeClosesItThenLeaves) {
    MapGame game;
    SeedStory(1, 2);
    game.OpenMap({}, 3);
    MapController* map = game.Map();
    game.Key(KeyCode::Return);
    ozla::MapPopUpController* popup = map->m_popup.get();
    ASSERT_TRUE(popup->entity().activeInHierarchy());
    EXPECT_EQ(popup->World(), 1);
    EXPECT_EQ(popup->Stage(), 2);
    game.Run(2);
    game.Key(KeyCode::Escape);
    EXPECT_FALSE(popup->entity().activeInHierarchy());
    EXPECT_TRUE(game.IsLoaded("Mapa"));
    game.Run(2);
    // The selection comes back to the point.
    EXPECT_EQ(Selected(), &map->m_Stages[map->m_LevelWithSelector]->entity());
    game.Key(KeyCode::Escape);
    EXPECT_TRUE(game.Until([&] { return game.IsLoaded("MainMenu"); }, 120));
}

// The point the map opens on, by the index the stage flow left, in both flavours. An index past the open points
// (a save changed since, a damaged value) opens on the last open point instead of reading past the list.
TEST(MapNavigation, OpensOnTheLastPlayedPointClampedToTheOpenOnes) {
    struct Case {
        int lastHistoryLevel;
        int expected;  // index in m_Stages; -1: the last open point
    };
    const Case cases[] = {{-1, -1}, {2, 2}, {12, 12}, {13, -1}, {400, -1}};
    for (const bool touch : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.lastHistoryLevel) + (touch ? " touch" : " desktop"));
            MapGame game(touch);
            SeedStory(5, 0);  // 13 open points
            ozla::Scenes::sharedInstance->m_LastHistoryLevel = c.lastHistoryLevel;
            game.OpenMap({}, 3);
            MapController* map = game.Map();
            ASSERT_EQ(map->m_Stages.size(), 13u);
            const int expected = c.expected < 0 ? 12 : c.expected;
            // Without a selector (touch) the map keeps no selected point unless the stage flow named one.
            if (!touch || c.lastHistoryLevel >= 0) {
                EXPECT_EQ(map->m_LevelWithSelector, expected);
            }
            const glm::vec2 at = game.CentreOf(map->m_Stages[expected]->entity());
            EXPECT_GE(at.y, 0.f);
            EXPECT_LE(at.y, 1080.f);
        }
}

TEST(MapNavigation, SelectablePointNeverLeavesTheList) {
    MapGame game;
    SeedStory(1, 3);
    game.OpenMap();
    MapController* map = game.Map();
    ASSERT_EQ(map->m_Stages.size(), 5u);
    EXPECT_EQ(map->SelectablePoint(99), 4);
    EXPECT_EQ(map->SelectablePoint(-5), 0);
    // A point gone from the list (destroyed) is not selectable: the one below it is taken, else the one above.
    map->m_Stages[4] = nullptr;
    map->m_Stages[0] = nullptr;
    EXPECT_EQ(map->SelectablePoint(4), 3);
    EXPECT_EQ(map->SelectablePoint(0), 1);
    map->m_Stages.clear();
    EXPECT_EQ(map->SelectablePoint(3), -1);
}

TEST(MapNavigation, OpeningScrollStaysInRange) {
    struct Case {
        float first, last, at, expected;
    };
    const Case cases[] = {
        {0.05f, 0.95f, 0.5f, 0.5f},  // half-way up the road
        {0.05f, 0.95f, 0.05f, 0.f},
        {0.05f, 0.95f, 1.2f, 1.f},   // past the last place
        {0.05f, 0.95f, -1.f, 0.f},
        {0.4f, 0.4f, 0.4f, 0.f},     // one place: no span to divide by
        {0.4f, 0.4f, 0.9f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.last) + " " + std::to_string(c.at));
        EXPECT_FLOAT_EQ(MapController::OpeningScroll(c.first, c.last, c.at), c.expected);
    }
}

}  // namespace
}  // namespace map_test
