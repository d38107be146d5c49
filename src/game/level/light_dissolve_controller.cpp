#include "game/level/light_dissolve_controller.hpp"

#include "engine/core/entity.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace ozla {

void LightDissolveController::Start() {
    if (auto* sr = GetComponent<engine::SpriteRenderer>()) sr->material().SetFloat("_ApplyLight", m_ApplyLight ? 1.f : 0.f);
}

}  // namespace ozla
