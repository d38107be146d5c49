#pragma once
#include "sheet.hpp"

namespace artgen {

/// The title logo and the picture of the touch controls.
void DrawUiTitle(Sheet& _sheet);

}  // namespace artgen
