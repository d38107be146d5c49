/*
 * Computes rectangles in whole pixels: the largest centred fit of a shape, and an area less its
 * borders.
 */
#include "engine/platform/window_fit.hpp"

#include <algorithm>
#include <cstdint>

namespace engine {

PixelRect LargestAspectFit(const PixelRect& _area, int _aspectW, int _aspectH) {
    if (_area.w <= 0 || _area.h <= 0 || _aspectW <= 0 || _aspectH <= 0) return {_area.x, _area.y, 0, 0};
    // Integer arithmetic so that the answer is exactly the shape (1920 x 1080, not 1919 x 1080).
    std::int64_t w = _area.w, h = w * _aspectH / _aspectW;
    // Full width made it too tall, so height decides: 16:9 in 1000 x 500 gives 562, then 888 x 500
    // at x offset 56.
    if (h > _area.h) {
        h = _area.h;
        w = h * _aspectW / _aspectH;
    }
    return {_area.x + int(_area.w - w) / 2, _area.y + int(_area.h - h) / 2, int(w), int(h)};
}

PixelRect InsideBorders(const PixelRect& _area, int _left, int _top, int _right, int _bottom) {
    _left = std::max(0, _left);
    _top = std::max(0, _top);
    _right = std::max(0, _right);
    _bottom = std::max(0, _bottom);
    // Borders wider than the area give size 0, not a negative one.
    return {_area.x + _left, _area.y + _top, std::max(0, _area.w - _left - _right), std::max(0, _area.h - _top - _bottom)};
}

}  // namespace engine
