/*
 * Steps the game speed, flips the assist switches and rewrites the value labels. Each press
 * handler passes a small edit to Change, which stores the edited options through GameSettings, and
 * then calls Refresh, which reads them back. The panel keeps no copy of the options, so enabling
 * it again shows the current ones.
 */
#include "game/ui/assist/assist_options_panel.hpp"

#include <algorithm>

#include "engine/ui/text.hpp"
#include "game/assist/game_settings.hpp"
#include "game/ui/assist/assist_texts.hpp"

namespace ozla {

namespace {

// Edits a copy and hands it over whole through SetAssist. The plain function pointer takes only
// lambdas that capture nothing.
void Change(void (*_edit)(AssistOptions&)) {
    GameSettings& settings = GameSettings::Current();
    AssistOptions a = settings.assist();
    _edit(a);
    settings.SetAssist(a);
}

}  // namespace

void AssistOptionsPanel::SpeedDown() {
    // The floor holds at 50: from 50 the step gives 40, and max(50, 40) puts it back.
    Change([](AssistOptions& _a) { _a.m_GameSpeed = std::max(50, _a.m_GameSpeed - 10); });
    Refresh();
}

void AssistOptionsPanel::SpeedUp() {
    Change([](AssistOptions& _a) { _a.m_GameSpeed = std::min(100, _a.m_GameSpeed + 10); });
    Refresh();
}

void AssistOptionsPanel::ToggleWiderWindows() {
    Change([](AssistOptions& _a) { _a.m_WiderWindows = !_a.m_WiderWindows; });
    Refresh();
}

void AssistOptionsPanel::ToggleReducedMotion() {
    Change([](AssistOptions& _a) { _a.m_ReducedMotion = !_a.m_ReducedMotion; });
    Refresh();
}

void AssistOptionsPanel::ToggleHighContrast() {
    Change([](AssistOptions& _a) { _a.m_HighContrast = !_a.m_HighContrast; });
    Refresh();
}

void AssistOptionsPanel::ToggleBestRunGhost() {
    Change([](AssistOptions& _a) { _a.m_BestRunGhost = !_a.m_BestRunGhost; });
    Refresh();
}

void AssistOptionsPanel::OnEnable() { Refresh(); }

void AssistOptionsPanel::Refresh() {
    const AssistOptions& a = GameSettings::Current().assist();
    if (engine::Text* t = m_speedText.get()) t->SetText(std::to_string(a.m_GameSpeed) + " %");
    const auto onOff = [](engine::Text* _t, bool _on) {
        if (_t) _t->SetText(AssistTexts::Get(_on ? "options_on" : "options_off"));
    };
    onOff(m_windowsText.get(), a.m_WiderWindows);
    onOff(m_motionText.get(), a.m_ReducedMotion);
    onOff(m_contrastText.get(), a.m_HighContrast);
    onOff(m_ghostText.get(), a.m_BestRunGhost);
}

}  // namespace ozla
