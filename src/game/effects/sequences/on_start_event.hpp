#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"

namespace ozla {

/// Runs a callback list before the first frame and another on every activation; may remove itself (or its
/// entity, when it is the entity's only behaviour) after the activation list.
class OnStartEvent : public engine::Behaviour {
public:
    engine::CallbackList m_OnInitEvent;
    engine::CallbackList m_OnEnableEvent;
    bool m_Destory = false;

    void Start() override;
    void OnEnable() override;
};

}  // namespace ozla
