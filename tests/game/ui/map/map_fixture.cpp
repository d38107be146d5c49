/*
 * Brings up the map scene for tests and finds its points by walking the engine's entities.
 * SeedStory writes progress into the shared save, and OpenMap then loads the scene and runs
 * frames, so seeding has to come first for the map to reflect it. The lookups hand back raw
 * pointers into the loaded scene, or null when nothing matches.
 */
#include "map_fixture.hpp"

#include <gtest/gtest.h>

#include "engine/core/entity.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/map/map_controller.hpp"
#include "game/ui/map/map_stage_controller.hpp"

namespace map_test {

// A failed assertion here returns from this function only, so the calling test carries on and
// Map() may still be null.
void MapGame::OpenMap(const std::function<void(ozla::MapController&)>& _beforeStart, int _frames) {
    ASSERT_TRUE(engine().scenes().LoadScene("Mapa"));
    ozla::MapController* map = Map();
    ASSERT_NE(map, nullptr);
    if (_beforeStart) _beforeStart(*map);
    Run(_frames);
}

ozla::MapController* MapGame::Map() const {
    ozla::MapController* found = nullptr;
    // The walk has no early exit, so the check on `found` keeps the first match. The cast is
    // needed because engine() is not const.
    const_cast<MapGame*>(this)->engine().ForEachEntity([&](engine::Entity& _e) {
        if (!found) found = _e.GetComponent<ozla::MapController>();
    });
    return found;
}

std::vector<std::string> MapGame::ShownLabels() const {
    std::vector<std::string> out;
    const_cast<MapGame*>(this)->engine().ForEachEntity([&](engine::Entity& _e) {
        if (_e.GetComponent<ozla::MapStageController>() && _e.activeInHierarchy())
            if (engine::Text* t = _e.GetComponentInChildren<engine::Text>(true)) out.push_back(t->text());
    });
    return out;
}

ozla::MapStageController* MapGame::Point(int _world, int _stage) const {
    ozla::MapStageController* found = nullptr;
    const_cast<MapGame*>(this)->engine().ForEachEntity([&](engine::Entity& _e) {
        if (auto* p = _e.GetComponent<ozla::MapStageController>(); p && !found && p->m_world == _world && p->m_stage == _stage) found = p;
    });
    return found;
}

glm::vec2 MapGame::CentreOf(const engine::Entity& _e) const { return engine::RectTransform::Of(_e)->screenRect().center(); }

void MapGame::TapEntity(const engine::Entity& _e) {
    const glm::vec2 at = CentreOf(_e);
    Tap(at.x, at.y);
}

void SeedStory(int _world, int _stage, const std::vector<std::pair<int, int>>& _feathers) {
    ozla::AutoSaveController& save = ozla::AutoSaveController::SharedInstance();
    const auto& worlds = ozla::Scenes::sharedInstance->GetWorldInfo();
    // Worlds before `_world` are taken whole and `_world` only up to `_stage`; a world past the
    // catalogue just ends the loop. For (1, 2), world 0 is unlocked and passed, while world 1 has
    // stages 0 to 2 unlocked but only 0 and 1 passed.
    for (int w = 0; w <= _world && w < static_cast<int>(worlds.size()); ++w)
        for (int s = 0; s < worlds[w].totalScenes() && (w < _world || s <= _stage); ++s) {
            ASSERT_TRUE(save.UpdateStageUnlockInfo(w, s, true, false));
            if (w < _world || s < _stage) {
                ASSERT_TRUE(save.UpdateStagePassedInfo(w, s, true, false));
            }
        }
    for (const auto& [w, s] : _feathers) ASSERT_TRUE(save.UpdateStageCollectableInfo(w, s, true, false));
    save.SaveAutoSaveFile(true);
}

}  // namespace map_test
