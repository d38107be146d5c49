/*
 * Fills in the pause screen from the current progress and ties the pause to the screen being
 * active. Start sets the icons and the title once; OnEnable and OnDisable take and release the
 * time-scale hold at each showing and hiding, and OnEnable also refreshes the ability icons.
 * Without a Scenes instance the title and icons stay as they were set up, but the hold still
 * works.
 */
#include "game/ui/pause/pause_panel.hpp"

#include "engine/core/entity.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/localization/localization_text.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/hud/abilities_panel_controller.hpp"

namespace ozla {

namespace {

// Used when the title carries no LocalizationText to name a group.
constexpr int kWorldNamesGroup = 11;

}  // namespace

std::string PausePanel::Title(int _world, int _stage, int _group) {
    const Scenes* s = Scenes::sharedInstance;
    const WorldInfo* w = s ? s->GetWorld(_world) : nullptr;
    if (!w) return {};
    std::string title = w->name();
    if (const LocalizationManager* l = LocalizationManager::sharedInstance) title = l->GetLocalizedValueByKey(_group, w->name());
    // `_stage` counts from 0, so stage 4 of a world outside the tutorial shows as the name
    // followed by 5.
    if (w->worldType() != WorldType::Tutorial) title += " " + std::to_string(_stage + 1);
    return title;
}

void PausePanel::Start() {
    const Scenes* s = Scenes::sharedInstance;
    if (!s) return;
    const bool tutorial = s->WorldTypeOf(s->ActualLevel().first) == WorldType::Tutorial;
    if (engine::Entity* e = m_pauseIcon.get()) e->SetActive(tutorial);
    if (engine::Entity* e = m_featherIcon.get()) e->SetActive(!tutorial);
    if (engine::Text* t = m_titleText.get()) {
        const auto last = s->LastLevel();
        // The world's name is looked up in the group the title's own binding names; the binding then stands
        // aside, or it would put its own key back.
        LocalizationText* l = t->GetComponent<LocalizationText>();
        const std::string title = Title(last.first, last.second, l ? l->Group() : kWorldNamesGroup);
        // An empty title leaves the text as it is, though the binding is still switched off below.
        if (!title.empty()) t->SetText(title);
        if (l) {
            l->SetLocalizeOnStart(false);
            l->SetEnabled(false);
        }
    }
}

void PausePanel::OnEnable() {
    // Taken before Scenes is looked at, so the game pauses even when there are no icons to show.
    m_pauseHold.Set(0.f);
    const Scenes* s = Scenes::sharedInstance;
    if (AbilitiesPanelController* icons = m_IconsPanel.get(); icons && s) {
        const auto at = s->ActualLevel();
        icons->ShowAbilities(at.first, at.second);
    }
}

void PausePanel::OnDisable() { m_pauseHold.Release(); }

}  // namespace ozla
