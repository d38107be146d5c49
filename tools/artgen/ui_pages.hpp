#pragma once
#include <string>

namespace artgen {

/// The page of the "ui" sheet a sprite goes on. Sprites drawn together share a page, so a screen loads only the
/// pages it draws from: "stage" holds everything a stage's GUI shows (HUD, pause, options, hints, stage end),
/// "album" the photos and their frame, "map" the world map's pieces, "extra" the extra-stage buttons and the
/// selection ring, "menus" the rest.
std::string UiPage(const std::string& _sprite);

}  // namespace artgen
