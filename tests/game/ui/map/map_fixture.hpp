#pragma once
#include <functional>
#include <string>
#include <vector>

#include "menu_fixture.hpp"

namespace ozla {
class MapController;
class MapStageController;
}  // namespace ozla

namespace map_test {

/// The shipped game headless with the "Mapa" scene; the save is seeded through the store before the map loads.
class MapGame : public menu_test::MenuGame {
public:
    explicit MapGame(bool _touch = false) : MenuGame(_touch) {}

    /// Loads "Mapa" in place of everything but the managers; `_beforeStart` runs after the load and before the
    /// map's first frame (to bend its scene data). Then lets it settle for `_frames` frames.
    void OpenMap(const std::function<void(ozla::MapController&)>& _beforeStart = {}, int _frames = 5);
    ozla::MapController* Map() const;
    /// Names of the points shown, in path order, with their labels: "T", "1", "2", ...
    std::vector<std::string> ShownLabels() const;
    /// The point of the map built for (`_world`, `_stage`), shown or not.
    ozla::MapStageController* Point(int _world, int _stage) const;
    /// The screen centre of an entity (y up from the bottom), as taps take it.
    glm::vec2 CentreOf(const engine::Entity& _e) const;
    void TapEntity(const engine::Entity& _e);
};

/// Unlocks every stage of the story up to (`_world`, `_stage`) in catalogue order and passes those before it;
/// the stages listed in `_feathers` (world, stage) hold their feather.
void SeedStory(int _world, int _stage, const std::vector<std::pair<int, int>>& _feathers = {});

}  // namespace map_test
