#pragma once
#include <glm/vec2.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"

namespace ozla {

/// Bobs its entity up and down around a pivot point on game time (also the feather's rest motion).
class FloatingMovement : public engine::Behaviour {
public:
    float m_Velocity = 1.f;   // radians per second of game time
    float m_Magnitude = 1.f;  // units
    glm::vec2 m_PivotePosition{0.f};
    glm::vec2 m_InitPosition{0.f};

    float magnitude() const { return m_Magnitude; }
    void magnitude(float _value) { m_Magnitude = _value; }
    /// Write-only: the rest point; takes effect on the next frame.
    void pivotePosition(glm::vec2 _value) { m_PivotePosition = _value; }
    glm::vec2 initPosition() const { return m_InitPosition; }

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Floating();
    engine::RoutineHandle m_routine;
    double m_StartTime = 0.0;  // game time the wave counts from
};

}  // namespace ozla
