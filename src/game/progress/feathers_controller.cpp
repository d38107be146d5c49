/*
 * Writes both feather texts once at start, so a count that changes later does not show until a new
 * start.
 */
#include "game/progress/feathers_controller.hpp"

#include <string>

#include "engine/ui/text.hpp"
#include "game/progress/auto_save_controller.hpp"

namespace ozla {

void FeathersController::Start() {
    const AutoSaveController& store = AutoSaveController::SharedInstance();
    // The slash belongs to this text: a total of 50 reads "/50".
    if (engine::Text* total = m_totalFeathersText.get()) total->SetText("/" + std::to_string(m_totalFeathers));
    const int actual = m_isDeruzeBox ? store.GetTotalFeathersDeruzeBox() : store.GetTotalFeathers();
    if (engine::Text* text = m_actualFeathersText.get()) text->SetText(std::to_string(actual));
}

}  // namespace ozla
