#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/value.hpp"
#include "game/shared/shared_types.hpp"

namespace engine {
class Rigidbody2D;
}

namespace ozla {

/// Base of the props the heroine can meet (tag "Interact"). With m_Block set, her side triggers treat it as a wall.
class Interactable : public engine::Behaviour {
public:
    bool m_Block = false;
    engine::Ref<engine::Rigidbody2D> m_RigidBody;  // fetched on creation; may be absent

    /// Answers whether the interaction was handled.
    virtual bool Interact(const std::vector<engine::Value>& _Parameters, InteractionType _Type) = 0;

    /// Derived types that override Awake must call this one.
    void Awake() override;
};

}  // namespace ozla
