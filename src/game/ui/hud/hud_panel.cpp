/*
 * Copies lives, level name and snowflakes from LogicGame into three texts when one of them
 * changes, and steps through the scenes by build index.
 */
#include "game/ui/hud/hud_panel.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/text.hpp"
#include "game/progress/logic_game.hpp"

namespace ozla {

void HudPanel::Update() {
    const LogicGame* game = LogicGame::SharedInstance;
    if (!game) return;
    const int snowflakes = game->PlayerStats().copitos;
    // m_shown forces the first fill, even if the game's values happen to equal the initial -1 and
    // empty string.
    if (m_shown && game->m_Lives == m_shownLives && snowflakes == m_shownSnowflakes && game->m_ActualScene == m_shownLevel) return;
    m_shown = true;
    m_shownLives = game->m_Lives;
    m_shownSnowflakes = snowflakes;
    m_shownLevel = game->m_ActualScene;
    if (engine::Text* t = m_LivesText.get()) t->SetText(std::to_string(m_shownLives));
    if (engine::Text* t = m_LevelText.get()) t->SetText("Level: " + m_shownLevel);
    if (engine::Text* t = m_snowflakesText.get()) t->SetText(std::to_string(m_shownSnowflakes));
}

void HudPanel::NextScene() {
    const LogicGame* game = LogicGame::SharedInstance;
    if (!game || !game->m_LevelDesign) return;
    engine::SceneManager& scenes = engine::Engine::Current()->scenes();
    const engine::Scene* active = scenes.GetActiveScene();
    // With 5 scenes, index 3 leads to 4, while index 4 gives 5 and takes the named scene. No
    // active scene gives -1, which does the same.
    const int next = active ? active->buildIndex() + 1 : -1;
    if (next > 0 && next < scenes.sceneCountInBuildSettings()) scenes.LoadScene(next);
    else scenes.LoadScene("Tutorial1_1");
}

}  // namespace ozla
