#pragma once
#include "canvas.hpp"

namespace artgen {

constexpr int kPhotoWidth = 480, kPhotoHeight = 360, kPhotoCount = 6;

/// Album photo `_index`: 0 the house, 1 the kite, 2 the snow, 3 the oak, 4 the lantern, 5 the two of them together.
Canvas DrawPhoto(int _index);
/// The face-down card shown for a photo not unlocked yet.
Canvas DrawLockedPhoto();

}  // namespace artgen
