/*
 * Keeps one index into the flag list and turns arrow presses into language changes. Start takes
 * the index from the manager's default language; GoRight and GoLeft share Step, which moves it,
 * redraws the flag and then has the manager load that language. Without a manager the flags still
 * turn, but no text is loaded.
 */
#include "game/localization/options_language_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "game/localization/localization_manager.hpp"

namespace ozla {

void OptionsLanguageController::Start() {
    const LocalizationManager* manager = LocalizationManager::sharedInstance;
    m_index = manager ? static_cast<int>(manager->m_defaultLanguage) : 0;
    if (m_index < 0 || m_index >= static_cast<int>(m_languages.size())) {
        if (!m_languages.empty())
            engine::Log::Warning("OptionsLanguageController: no flag for language " + std::to_string(m_index) + "; showing the first");
        m_index = 0;
    }
    ShowFlag();
}

void OptionsLanguageController::GoRight() { Step(1); }

void OptionsLanguageController::GoLeft() { Step(-1); }

void OptionsLanguageController::Step(int _delta) {
    const int count = static_cast<int>(m_languages.size());
    if (count == 0) return;
    // Adding count keeps a step left from going negative: with 5 entries, index 0 and -1 give (-1
    // + 5) % 5 = 4.
    m_index = ((m_index + _delta) % count + count) % count;
    ShowFlag();
    if (LocalizationManager* manager = LocalizationManager::sharedInstance)
        manager->LoadLocalizedTextFromOptions(m_languages[static_cast<std::size_t>(m_index)].m_language);
}

void OptionsLanguageController::ShowFlag() {
    if (m_index < 0 || m_index >= static_cast<int>(m_languages.size())) return;
    if (engine::Image* image = m_flagImage.get()) image->SetSprite(m_languages[static_cast<std::size_t>(m_index)].m_flagSprite);
}

}  // namespace ozla
