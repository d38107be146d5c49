// The stage pop-up opened from map points: what it shows, where Play leads, and its shared instance.
#include <gtest/gtest.h>

#include "engine/core/entity.hpp"
#include "engine/core/trace_log.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/hud/abilities_controller.hpp"
#include "game/ui/hud/abilities_panel_controller.hpp"
#include "game/ui/map/map_controller.hpp"
#include "game/ui/map/map_pop_up_controller.hpp"
#include "game/ui/map/map_stage_controller.hpp"
#include "map_fixture.hpp"

namespace map_test {
namespace {

using ozla::MapPopUpController;

std::string WorldName(int _world) {
    return ozla::LocalizationManager::sharedInstance->GetLocalizedValueByKey(11, "world_" + std::to_string(_world) + "_name");
}

// The three ability slots lit (double jump, climb, skid), as the pop-up shows them.
std::vector<bool> LitAbilities(const ozla::AbilitiesPanelController& _panel) {
    std::vector<bool> out;
    for (const auto* slot : {&_panel.m_DoubleJumpImage, &_panel.m_ClimbImage, &_panel.m_SkidImage})
        out.push_back((*slot)->GetComponent<ozla::AbilitiesController>()->m_image->entity().activeSelf());
    return out;
}

TEST(MapPopUp, TappedPointShowsItsTitleAbilitiesAndFeather) {
    struct Case {
        const char* name;
        int world, stage;
        std::string suffix;  // after the world's name
        bool abilities, feather;
        const char* featherSprite;  // region of the feather image, when shown
    };
    const Case cases[] = {
        {"stage with its feather", 1, 0, " 1", true, true, "hud_feather_violet"},
        {"stage without it", 3, 1, " 2", true, true, "hud_feather_empty"},
        // The tutorial's marker: no number, no abilities, no feather.
        {"tutorial marker", 0, 0, "", false, false, nullptr},
        // An interlude's marker: its abilities but no number and no feather.
        {"interlude marker", 2, 0, "", true, false, nullptr},
    };
    MapGame game;
    SeedStory(3, 2, {{1, 0}});
    engine::TraceLog::Open();
    game.OpenMap();
    bool theme = false;
    for (const auto& e : engine::TraceLog::Entries()) theme = theme || (e.kind == engine::TraceEvent::Theme && e.name == "Map");
    engine::TraceLog::Close();
    EXPECT_TRUE(theme) << "the map's theme did not start";
    MapPopUpController* popup = game.Map()->m_popup.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->entity().activeSelf());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ozla::MapStageController* point = game.Point(c.world, c.stage);
        ASSERT_NE(point, nullptr);
        game.Map()->CentreOn(point->m_Index);
        game.Run(1);
        game.TapEntity(point->entity());
        ASSERT_TRUE(popup->entity().activeInHierarchy());
        EXPECT_EQ(popup->World(), c.world);
        EXPECT_EQ(popup->Stage(), c.stage);
        EXPECT_EQ(popup->m_Index, point->m_Index);
        EXPECT_EQ(popup->m_TittleText->text(), WorldName(c.world) + c.suffix);
        ozla::AbilitiesPanelController* abilities = popup->m_abilitiesPanel.get();
        EXPECT_EQ(abilities->entity().activeSelf(), c.abilities);
        if (c.abilities) {
            EXPECT_EQ(LitAbilities(*abilities), ozla::Scenes::sharedInstance->GetScenePowers(c.world, c.stage));
        }
        EXPECT_EQ(popup->m_feather->activeSelf(), c.feather);
        if (c.featherSprite) {
            EXPECT_EQ(popup->m_featherImage->sprite().region, c.featherSprite);
        }
        game.TapEntity(*game.Find("PopUpClose"));
        EXPECT_FALSE(popup->entity().activeInHierarchy());
    }
}

TEST(MapPopUp, PlayEntersTheStageThroughTheSweep) {
    MapGame game;
    SeedStory(3, 2);
    game.OpenMap();
    ozla::MapStageController* point = game.Point(3, 1);
    const int index = point->m_Index;
    game.Map()->CentreOn(index);
    game.Run(1);
    game.TapEntity(point->entity());
    game.TapEntity(*game.Find("PopUpPlay"));
    ozla::Scenes* scenes = ozla::Scenes::sharedInstance;
    EXPECT_EQ(scenes->m_LastHistoryLevel, index);
    EXPECT_EQ(scenes->m_LastDeruzeLevel, 1);
    // The overlay covers the screen first: the map is still there during the sweep.
    EXPECT_TRUE(game.IsLoaded("Mapa"));
    EXPECT_TRUE(game.Until([&] { return !game.IsLoaded("Mapa"); }, 240));
    EXPECT_EQ(scenes->ActualLevel(), (std::pair<int, int>{3, 1}));
    // Back on the map, it opens on the point that was played.
    game.OpenMap();
    EXPECT_EQ(game.Map()->m_LevelWithSelector, index);
}

TEST(MapPopUp, SharedInstanceReadsAsNoneOnceTheMapIsGone) {
    MapGame game;
    game.OpenMap();
    ASSERT_NE(MapPopUpController::Shared(), nullptr);
    EXPECT_EQ(MapPopUpController::Shared(), game.Map()->m_popup.get());
    game.OpenMenu();
    EXPECT_EQ(MapPopUpController::Shared(), nullptr);
    EXPECT_EQ(MapPopUpController::sharedInstance, nullptr);
}

}  // namespace
}  // namespace map_test
