#pragma once
#include "sheet.hpp"

namespace artgen {

/// Menu and HUD pieces: buttons, nine-slice panels, ability icons, map points, the padlock, clouds, rocks,
/// language flags, album photos, the feather counter and feathers, the slider, the pause button, and (through
/// DrawUiIcons and DrawUiTitle) the pictograms, key glyphs, logo and touch-controls picture.
void DrawUi(Sheet& _sheet);

}  // namespace artgen
