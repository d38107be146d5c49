#pragma once
#include "sheet.hpp"

namespace artgen {

/// The "ui" sheet: buttons, nine-slice panels (menu, sentence, hint), ability icons, map points, the padlock, clouds,
/// rocks, language flags, album photos, the feather counter and feathers, the slider, the pause button, and through
/// the other ui_*/map_art drawers the pictograms, key glyphs, logo, touch pictures, map, extra-stage and album pieces.
void DrawUi(Sheet& _sheet);

}  // namespace artgen
