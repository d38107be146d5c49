#pragma once
#include <cstdint>

namespace ozla {

/// The way a dissolve line travels across a sprite; the side it starts from disappears first.
enum class DissolveDirection : std::int32_t {
    left_to_right = 0,
    right_to_left = 1,
    bottom_to_top = 2,
    top_to_bottom = 3,
};

/// True for the two directions that sweep along x.
constexpr bool IsHorizontal(DissolveDirection _d) {
    return _d == DissolveDirection::left_to_right || _d == DissolveDirection::right_to_left;
}

}  // namespace ozla
