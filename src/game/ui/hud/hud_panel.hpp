#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Text;
}

namespace ozla {

/// A plain text HUD for level design: lives, the level's name and the snowflakes, and a shortcut to the next
/// scene of the build order.
class HudPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Text> m_LivesText;
    engine::Ref<engine::Text> m_LevelText;
    engine::Ref<engine::Text> m_snowflakesText;

    /// In level-design mode only: loads the scene after the active one, or "Tutorial1_1" after the last.
    void NextScene();

    void Update() override;

private:
    // The texts change only when their values do, so a still HUD costs no text work.
    int m_shownLives = -1;
    int m_shownSnowflakes = -1;
    std::string m_shownLevel;
    bool m_shown = false;
};

}  // namespace ozla
