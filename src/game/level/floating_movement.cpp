#include "game/level/floating_movement.hpp"

#include <cmath>

#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace ozla {

void FloatingMovement::Start() {
    const glm::vec3 p = transform().position();
    m_InitPosition = m_PivotePosition = glm::vec2(p.x, p.y);
    // The wave counts from the frame before the prop's first one, so it bobs alike however its stage was entered
    // (opened on its own, its clock starts at zero; through the screens, the game's clock is far along).
    m_StartTime = engine::Time::time() - engine::Time::deltaTime();
    m_routine = StartRoutine(Floating());
}

engine::Routine FloatingMovement::Floating() {
    for (;;) {
        const float wave = std::sin(static_cast<float>(engine::Time::time() - m_StartTime) * m_Velocity) * m_Magnitude;
        transform().SetPosition(glm::vec3(m_PivotePosition.x, m_PivotePosition.y + wave, 0.f));
        co_await engine::NextFrame{};
    }
}

void FloatingMovement::OnDestroy() { StopRoutine(m_routine); }

}  // namespace ozla
