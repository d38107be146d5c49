#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace ozla {

/// The screen of the "Continue" scene: shows the snowflakes left and offers the snowflake button when there are any.
class ContinueManager : public engine::Behaviour {
public:
    engine::Ref<engine::Button> m_snowflakeButton;
    engine::Ref<engine::Text> m_totalSnowflakes;

    /// Back to the main menu (LogicGame.GoMainMenu).
    void Exit();

    void Start() override;
};

}  // namespace ozla
