#pragma once

namespace engine {
class Entity;
class EventSystem;
class Selectable;
}  // namespace engine

namespace ozla {

/// The selection system the panels use: the one on the first entity tagged "EventSystem"; null when none.
engine::EventSystem* SelectionSystem();

/// Makes `_entity` the selection system's first selected entity, tells `_selectable` it is selected and selects
/// it. Without a selection system only the selectable is told.
void SelectEntity(engine::Entity& _entity, engine::Selectable& _selectable);

}  // namespace ozla
