/*
 * Copies a listed template under this entity, holding it inactive until it is placed.
 */
#include "game/effects/sequences/instantiate_prefab_event.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace ozla {

void InstantiatePrefabEvent::InstantiatePrefab(int _Index) {
    // With three templates, 0 to 2 pass; -1 and 3 return without a log.
    if (_Index < 0 || _Index >= static_cast<int>(m_PrefabList.size())) return;
    const engine::Entity* proto = m_PrefabList[static_cast<std::size_t>(_Index)].Prototype();
    engine::Engine* engine = engine::Engine::Current();
    if (!proto || !engine) {
        engine::Log::Warning("InstantiatePrefabEvent on '" + entity().name() + "': template " + std::to_string(_Index) + " (\"" +
                             m_PrefabList[static_cast<std::size_t>(_Index)].path + "\") cannot be loaded");
        return;
    }
    // Placed before it wakes, so its own Awake and OnEnable see where it stands.
    engine::Entity* copy = engine->Instantiate(*proto, &transform(), false);
    copy->transform().SetLocalPosition(glm::vec3(0.f));
    // Takes the template's own state, so a template saved switched off gives a copy that stays
    // off.
    copy->SetActive(proto->activeSelf());
}

}  // namespace ozla
