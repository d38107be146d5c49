#pragma once

namespace engine {

/// A rectangle in desktop pixels (x, y of its top-left corner).
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const PixelRect&) const = default;
};

/// The largest rectangle of shape `_aspectW`:`_aspectH` that fits in `_area`, centred in it. An empty area
/// or a non-positive shape answers a zero-sized rectangle at the area's corner.
PixelRect LargestAspectFit(const PixelRect& _area, int _aspectW, int _aspectH);

/// `_area` less window borders (left, top, right, bottom); negative borders count as 0.
PixelRect InsideBorders(const PixelRect& _area, int _left, int _top, int _right, int _bottom);

}  // namespace engine
