#pragma once
#include "sheet.hpp"

namespace artgen {

/// Menu and HUD pieces: buttons, nine-slice panels, ability icons, map points, the padlock, clouds, rocks,
/// language flags, album photos, the feather counter and the pause button.
void DrawUi(Sheet& _sheet);

}  // namespace artgen
