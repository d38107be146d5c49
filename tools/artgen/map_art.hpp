#pragma once
#include <string>
#include <vector>

#include "canvas.hpp"
#include "sheet.hpp"

// The world map: a tall picture cut into screen-sized tiles, with the path its points sit on. Map coordinates are
// pixels from the map's bottom-left corner, y up (the UI's reference units at 1920 × 1080).
namespace artgen {

constexpr int kMapWidth = 1920, kMapTileHeight = 1080, kMapTileCount = 4;
constexpr int kMapHeight = kMapTileHeight * kMapTileCount;

/// Where things are on the map, worked out once.
struct MapLayout {
    std::vector<glm::vec2> path;    // the road's centre line, bottom to top
    std::vector<glm::vec2> points;  // the 56 places for markers and stage points, in path order
    float rockY = 0.f;              // centre height of the rock band
    float zoneTops[3] = {};         // upper edges of the hills, mountains and forest (the caves reach the top)
};
const MapLayout& TheMapLayout();

/// Paints tile `_i` of the map, 0 at the bottom (where the path starts).
Canvas DrawMapTile(int _i);
/// Writes `<dir>/map_background.json`: the tiles, the points, the zones and where the rock band goes.
bool SaveMapManifest(const std::string& _dir);
/// The map's sprites in the "ui" sheet: the rock band and the selector ring.
void DrawMapSprites(Sheet& _sheet);

}  // namespace artgen
