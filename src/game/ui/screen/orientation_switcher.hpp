#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Entity;
}

namespace ozla {

/// Shows one of two entities as the stage turns the screen (the stage broadcasts "ToVertical"/"ToHorizontal").
/// A switcher that comes to life after the stage's broadcast (further down the stage, or shown later) follows the
/// current stage when it is switched on.
class OrientationSwitcher : public engine::Behaviour {
public:
    engine::Ref<engine::Entity> m_Horizontal;
    engine::Ref<engine::Entity> m_Vertical;

    void ToVertical();
    void ToHorizontal();

protected:
    void OnEnable() override;
};

/// Goes away at the first tap of play (start prompts).
class DeativeOnTouchScreen : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace ozla
