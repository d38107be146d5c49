#pragma once
#include <glm/vec2.hpp>

namespace engine {

/// Where a finger is in its life, as seen by one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger as seen by the current frame. Positions are pixels with y up from the bottom of the screen.
struct Touch {
    /// Small id, stable while the finger is down; the left mouse button is finger 0. -1 for "no touch".
    int fingerId = -1;
    /// This frame's phase.
    TouchPhase phase = TouchPhase::Canceled;
    /// Where the finger is now (where it went down, on the frame it began).
    glm::vec2 position{0.f};
    /// Position now minus position last frame; zero on the frame the touch began.
    glm::vec2 deltaPosition{0.f};
    /// Real seconds since this touch last changed (began, moved or lifted); zero on the frame it began.
    float deltaTime = 0.f;
    /// 1 for a single tap, 2 for a quick second tap near the first, and so on.
    int tapCount = 0;

    bool operator==(const Touch&) const = default;
};

/// What an injected or device finger does: press, drag, lift, or lose the touch to the system.
enum class TouchAction { Down, Move, Up, Cancel };

}  // namespace engine
