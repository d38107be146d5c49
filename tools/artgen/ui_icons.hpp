#pragma once
#include "sheet.hpp"

namespace artgen {

/// Button pictograms (next, retry, map, extra, home, options, back, close, left, right) and the key and pad
/// glyphs (Enter, Esc, A, B).
void DrawUiIcons(Sheet& _sheet);

}  // namespace artgen
