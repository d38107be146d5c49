/*
 * Enters the assist components in the engine's type registry under their names, with the fields
 * and operations that can be reached by name. The names are plain strings, separate from the C++
 * identifiers, so renaming a member does not change its registered name.
 */
#include "game/ui/assist/assist_ui_types.hpp"

#include "engine/core/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/assist/assist_options_panel.hpp"
#include "game/ui/assist/key_remap_panel.hpp"
#include "game/ui/assist/remap_entry.hpp"
#include "game/ui/assist/show_me_button.hpp"
#include "game/ui/assist/show_me_take_over_line.hpp"
#include "game/ui/assist/stage_time_text.hpp"

namespace ozla {

void RegisterAssistUiTypes() {
    auto& r = engine::TypeRegistry::Get();
    // The first type registered below stands for the whole group: once it is found, a repeated
    // call returns before adding anything twice.
    if (r.Find(typeid(AssistOptionsPanel))) return;
    using A = AssistOptionsPanel;
    r.AddComponent<A>("AssistOptionsPanel")
        .Field("m_speedText", &A::m_speedText)
        .Field("m_windowsText", &A::m_windowsText)
        .Field("m_motionText", &A::m_motionText)
        .Field("m_contrastText", &A::m_contrastText)
        .Field("m_ghostText", &A::m_ghostText)
        .Op("SpeedDown", &A::SpeedDown)
        .Op("SpeedUp", &A::SpeedUp)
        .Op("ToggleWiderWindows", &A::ToggleWiderWindows)
        .Op("ToggleReducedMotion", &A::ToggleReducedMotion)
        .Op("ToggleHighContrast", &A::ToggleHighContrast)
        .Op("ToggleBestRunGhost", &A::ToggleBestRunGhost)
        .Op("Refresh", &A::Refresh);
    using K = KeyRemapPanel;
    // The waiting state and the input hold stay unregistered, since they matter only between
    // Listen and the end of that wait.
    r.AddComponent<K>("KeyRemapPanel")
        .Field("m_valueTexts", &K::m_valueTexts)
        .Field("m_messageText", &K::m_messageText)
        .Field("m_gamepad", &K::m_gamepad)
        .Op("Listen", &K::Listen)
        .Op("RestoreDefaults", &K::RestoreDefaults)
        .Op("Refresh", &K::Refresh);
    // No operation is registered here: the component refreshes itself from OnEnable and Update.
    r.AddComponent<RemapEntry>("RemapEntry").Field("m_entry", &RemapEntry::m_entry);
    r.AddComponent<ShowMeButton>("ShowMeButton")
        .Field("m_offer", &ShowMeButton::m_offer)
        .Field("m_featherRoute", &ShowMeButton::m_featherRoute)
        .Op("Play", &ShowMeButton::Play);
    r.AddComponent<ShowMeTakeOverLine>("ShowMeTakeOverLine").Field("m_line", &ShowMeTakeOverLine::m_line);
    // Refresh is also open by name, so the times can be rewritten without enabling the panel
    // again.
    r.AddComponent<StageTimeText>("StageTimeText")
        .Field("m_timeText", &StageTimeText::m_timeText)
        .Field("m_bestText", &StageTimeText::m_bestText)
        .Op("Refresh", &StageTimeText::Refresh);
}

}  // namespace ozla
