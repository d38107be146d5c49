#pragma once
#include <algorithm>
#include <cmath>

namespace ozla::blink_wave {

inline constexpr float kTwoPi = 6.2831855f;

/// The phase at which the wave m_Offset + cos(phase) starts from an element of opacity `_opacity`.
/// Opacities outside 0..1 (scene data) are clamped so the arccosine stays defined.
inline float StartAngle(float _opacity) {
    if (std::isnan(_opacity)) return 0.f;
    return std::acos(std::clamp(_opacity, 0.f, 1.f));
}

/// The phase `_step` radians on, kept within [0, 2π). A step that is not finite (an infinite speed) leaves the
/// phase where it was instead of turning it into NaN.
inline float Advance(float _phase, float _step) {
    if (!std::isfinite(_step)) return _phase;
    float next = std::fmod(_phase + _step, kTwoPi);
    if (next < 0.f) next += kTwoPi;
    return next;
}

/// The opacity shown for a wave value: the wave swings past 0 and 1 on purpose and is clamped here.
inline float Opacity(float _wave) { return std::isnan(_wave) ? 0.f : std::clamp(_wave, 0.f, 1.f); }

}  // namespace ozla::blink_wave
