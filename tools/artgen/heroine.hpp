#pragma once
#include "sheet.hpp"

namespace artgen {

/// Ozla's frames for every state of her animator: idle, run, jump, fall, double jump, wall slide, climb,
/// power slide and the walk-in intro.
void DrawHeroine(Sheet& _sheet);

}  // namespace artgen
