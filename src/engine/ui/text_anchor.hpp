#pragma once
#include <glm/vec2.hpp>

namespace engine {

/// Where content sits inside a rectangle (texts, layout groups' children).
enum class TextAnchor { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// The anchor as a normalised point: x 0 left .. 1 right, y 0 bottom .. 1 top.
inline glm::vec2 AnchorPoint(TextAnchor _a) {
    const int i = static_cast<int>(_a);
    const int col = (i < 0 || i > 8) ? 1 : i % 3;
    const int row = (i < 0 || i > 8) ? 1 : i / 3;
    return {col * 0.5f, 1.f - row * 0.5f};
}

}  // namespace engine
