#include <string>

#include "game/level/light_dissolve_controller.hpp"

#include "engine/core/entity.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace ozla {

namespace {
// Material parameter names, built once: the dissolve sets them every physics step.
const std::string kApplyLight = "_ApplyLight";
}  // namespace

void LightDissolveController::Start() {
    if (auto* sr = GetComponent<engine::SpriteRenderer>()) sr->material().SetFloat(kApplyLight, m_ApplyLight ? 1.f : 0.f);
}

}  // namespace ozla
