#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Entity;
class EventSystem;
}  // namespace engine

namespace ozla {

/// Selects a panel's first button when the panel switches on, for keyboard and pad navigation.
class FirstButtonController : public engine::Behaviour {
public:
    engine::Ref<engine::Entity> m_firstButton;
    engine::Ref<engine::EventSystem> m_event;

    /// Makes m_firstButton the first selected entity and selects its button.
    void SelectButton();
    /// Replaces m_firstButton; takes effect at the next activation or SelectButton().
    void SetFirstButton(engine::Entity* _button) { m_firstButton = _button; }

    void Awake() override;
    void OnEnable() override;
};

}  // namespace ozla
