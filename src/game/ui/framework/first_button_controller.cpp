/*
 * Gives keyboard and pad navigation a starting point whenever the component is enabled: the
 * configured entity becomes the event system's first selected one, then its Selectable is
 * selected.
 */
#include "game/ui/framework/first_button_controller.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/selectable.hpp"
#include "game/ui/framework/selection.hpp"

namespace ozla {

void FirstButtonController::Awake() { m_event = SelectionSystem(); }

void FirstButtonController::OnEnable() {
    if (m_firstButton) SelectButton();
}

void FirstButtonController::SelectButton() {
    if (!m_event) m_event = SelectionSystem();
    engine::Entity* first = m_firstButton.get();
    if (!first) return;
    engine::Selectable* s = first->GetComponent<engine::Selectable>();
    if (!s) {
        engine::Log::Warning("FirstButtonController on '" + entity().name() + "': '" + first->name() + "' has no button");
        // An entity without a Selectable is still registered as first selected; only the two
        // selection calls are skipped.
        if (engine::EventSystem* es = m_event.get()) es->SetFirstSelectedGameObject(first);
        return;
    }
    if (engine::EventSystem* es = m_event.get()) es->SetFirstSelectedGameObject(first);
    s->OnSelect(nullptr);
    s->Select();
}

}  // namespace ozla
