/*
 * Hands m_Offset to the entity's animator once at start; without an animator nothing happens.
 */
#include "game/level/cycle_offset.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/entity.hpp"

namespace ozla {

void CycleOffset::Start() {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetFloat("Offset", m_Offset);
}

}  // namespace ozla
