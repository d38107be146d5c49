/*
 * Adds both input components to the engine's type registry, where m_block, BlockControl and m_Time
 * become reachable under their string names.
 */
#include "game/player/input_layer_types.hpp"

#include "engine/core/registry.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/player/triple_touch_detection.hpp"

namespace ozla {

void RegisterInputLayerTypes() {
    auto& r = engine::TypeRegistry::Get();
    r.AddComponent<OwnInputManager>("OwnInputManager").Field("m_block", &OwnInputManager::m_block).Op("BlockControl", &OwnInputManager::BlockControl);
    r.AddComponent<TripleTouchDetection>("TripleTouchDetection").Field("m_Time", &TripleTouchDetection::m_Time);
}

}  // namespace ozla
