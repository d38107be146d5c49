#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Text;
}

namespace ozla {

/// A debug label with the current stage's name; tapped, it passes the stage and goes on to the next.
class WorldLevelText : public engine::Behaviour {
public:
    engine::Ref<engine::Text> m_Text;

    void OnClick();
    void Awake() override;
    void Start() override;
};

}  // namespace ozla
