#pragma once
#include "sheet.hpp"

namespace artgen {

/// The title logo and the touch pictures: the controls on a phone, and the tap and swipe gestures of the hints.
void DrawUiTitle(Sheet& _sheet);

}  // namespace artgen
