/*
 * Fills the continue screen once at start from the player's snowflake count. Without a shared
 * LogicGame the count reads as zero and leaving the screen does nothing.
 */
#include "game/progress/continue_manager.hpp"

#include <string>

#include "engine/core/entity.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/progress/logic_game.hpp"

namespace ozla {

void ContinueManager::Start() {
    const int snowflakes = LogicGame::SharedInstance ? LogicGame::SharedInstance->PlayerStats().copitos : 0;
    // This only hides the button; nothing here shows it again.
    if (snowflakes == 0 && m_snowflakeButton) m_snowflakeButton->entity().SetActive(false);
    if (engine::Text* text = m_totalSnowflakes.get()) text->SetText(std::to_string(snowflakes));
}

void ContinueManager::Exit() {
    if (LogicGame::SharedInstance) LogicGame::SharedInstance->GoMainMenu();
}

}  // namespace ozla
