/*
 * Invokes its callbacks when a collider tagged Player enters; a direct Interact call does nothing
 * and returns false.
 */
#include "game/level/on_trigger_event.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/physics/collider_2d.hpp"

namespace ozla {

bool OnTriggerEvent::Interact(const std::vector<engine::Value>&, InteractionType) { return false; }

void OnTriggerEvent::OnTriggerEnter2D(engine::Collider2D& _other) {
    if (!_other.CompareTag("Player")) return;
    if (m_DestroyAtEnd) {
        if (m_Done) return;
        // Set before Invoke, so another entry during the callbacks cannot fire them twice.
        m_Done = true;
    }
    m_Event.Invoke();
    if (m_DestroyAtEnd) engine::Destroy(&entity());
}

}  // namespace ozla
