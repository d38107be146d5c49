#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Entity;
}

namespace ozla {

/// Shows one of two entities as the stage turns the screen (the stage broadcasts "ToVertical"/"ToHorizontal").
/// One in the stage's own scene wakes after the broadcast: it takes the running stage's orientation at its start.
class OrientationSwitcher : public engine::Behaviour {
public:
    engine::Ref<engine::Entity> m_Horizontal;
    engine::Ref<engine::Entity> m_Vertical;

    void ToVertical();
    void ToHorizontal();
    void Start() override;
};

/// Goes away at the first tap of play (start prompts).
class DeativeOnTouchScreen : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace ozla
