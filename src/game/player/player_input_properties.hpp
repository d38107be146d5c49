#pragma once
#include <cstdint>
#include <unordered_map>

#include <glm/vec3.hpp>

#include "game/shared/shared_types.hpp"

namespace ozla {

/// A finger that began on the swipe half and has not swiped yet.
struct PlayerTouchProperties {
    glm::vec3 m_FirstPosition{0.f};
    glm::vec3 m_LastPosition{0.f};
};

/// The touch interpreter's state: watched fingers, the swipe threshold and the remembered interaction.
class PlayerInputProperties {
public:
    std::unordered_map<int, PlayerTouchProperties> m_Touches;
    float m_DragDistanceToSlide = 0.05f;
    float m_DragDistance = 0.f;
    float m_InteractionRemainingTime = 0.25f;
    float m_LastInteractionTime = 0.f;
    /// The fixed step count when it was remembered: the age is counted in steps, so the boundary is exact.
    std::uint64_t m_LastInteractionStep = 0;
    InteractionType m_LastInteraction = InteractionType::NullInteraciton;

    /// The remembered interaction while it is at most m_InteractionRemainingTime old (game time, counted in fixed
    /// steps, the boundary included), else none.
    InteractionType lastInteraction() const;
    /// Remembers `_it`, stamped with the current game time.
    void SetLastInteraction(InteractionType _it);
};

}  // namespace ozla
