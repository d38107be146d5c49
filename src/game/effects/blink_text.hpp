#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Text;
}

namespace ozla {

/// Pulses a UI text label's opacity as m_Offset + cos(phase) while active; the phase moves at m_Velocity radians per
/// second of game time, so the blink stands still while the game is paused.
class BlinkText : public engine::Behaviour {
public:
    engine::Ref<engine::Text> m_Text;
    float m_Offset = 0.75f;
    float m_Velocity = 1.f;
    /// The wave's phase angle in radians (not the opacity).
    float m_Alpha = 0.f;

    /// Sets the label's opacity (clamped to 0..1), keeping its colour.
    void ChangeAlpha(float _Alpha);

    void Start() override;
    void Update() override;
};

}  // namespace ozla
