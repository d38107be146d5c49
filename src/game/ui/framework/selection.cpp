/*
 * Finds the UI event system by its entity tag and moves the selection to a given control.
 */
#include "game/ui/framework/selection.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/selectable.hpp"

namespace ozla {

engine::EventSystem* SelectionSystem() {
    // Looked up on every call, so no pointer is kept that could go stale.
    engine::Entity* e = engine::FindWithTag("EventSystem");
    return e ? e->GetComponent<engine::EventSystem>() : nullptr;
}

void SelectEntity(engine::Entity& _entity, engine::Selectable& _selectable) {
    if (engine::EventSystem* es = SelectionSystem()) es->SetFirstSelectedGameObject(&_entity);
    _selectable.OnSelect(nullptr);
    _selectable.Select();
}

}  // namespace ozla
