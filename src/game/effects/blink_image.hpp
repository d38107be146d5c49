#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Image;
}

namespace ozla {

/// Pulses a UI image's opacity as m_Offset + cos(phase) while active; the phase moves at m_Velocity radians per
/// second of game time, so the blink stands still while the game is paused.
class BlinkImage : public engine::Behaviour {
public:
    engine::Ref<engine::Image> m_Image;
    float m_Offset = 0.75f;
    float m_Velocity = 1.f;
    /// The wave's phase angle in radians (not the opacity).
    float m_Alpha = 0.f;

    /// Sets the image's opacity (clamped to 0..1), keeping its colour.
    void ChangeAlpha(float _Alpha);

    void Start() override;
    void Update() override;
};

}  // namespace ozla
