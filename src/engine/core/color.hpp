/*
 * A plain colour value with blending, conversion to a glm vector and a few constants; nothing here
 * clamps the components.
 */
#pragma once
#include <glm/vec4.hpp>

namespace engine {

/// Linear RGBA colour with components in [0, 1].
struct Color {
    // A default colour is opaque white.
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

    constexpr Color() = default;
    constexpr Color(float _r, float _g, float _b, float _a = 1.f) : r(_r), g(_g), b(_b), a(_a) {}
    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    // `_t` is not limited to [0, 1]: going from 0 to 1 with 1.5 gives 1.5.
    static Color Lerp(const Color& _a, const Color& _b, float _t) {
        return {_a.r + (_b.r - _a.r) * _t, _a.g + (_b.g - _a.g) * _t, _a.b + (_b.b - _a.b) * _t, _a.a + (_b.a - _a.a) * _t};
    }
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
