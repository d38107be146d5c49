#pragma once
#include "sheet.hpp"

namespace artgen {

/// Pieces of the extra-stage selection (stage buttons per difficulty, the up and down arrows, the lace over a
/// locked group) and of the photo album (page arrows, the photo frame, the sparkle).
void DrawUiExtra(Sheet& _sheet);

}  // namespace artgen
