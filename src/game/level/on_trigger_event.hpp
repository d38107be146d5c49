#pragma once
#include "engine/core/callback_list.hpp"
#include "game/shared/interactable.hpp"

namespace ozla {

/// Fires its callback list when the heroine enters it; with m_DestroyAtEnd, once, and then removes its entity.
class OnTriggerEvent : public Interactable {
public:
    engine::CallbackList m_Event;
    bool m_DestroyAtEnd = false;
    bool m_Done = false;

    bool Interact(const std::vector<engine::Value>& _Parameters, InteractionType _Type) override;
    void OnTriggerEnter2D(engine::Collider2D& _other) override;
};

}  // namespace ozla
