/*
 * Gives stages one shared access point to the world background, set on Awake and cleared on
 * destruction, through which they move and scale it.
 */
#include "game/progress/fondo_manager.hpp"

#include "engine/core/entity.hpp"
#include "engine/render/particle_system.hpp"

namespace ozla {

FondoManager* FondoManager::sharedInstance = nullptr;

void FondoManager::Awake() { sharedInstance = this; }

void FondoManager::OnDestroy() {
    // If a newer background has already taken the pointer, it must survive this one's destruction.
    if (sharedInstance == this) sharedInstance = nullptr;
}

void FondoManager::ChangeFondoPosition(const glm::vec3& _NewPosition) { transform().SetPosition(_NewPosition); }

void FondoManager::ScaleFondo(const glm::vec3& _NewScale) {
    transform().SetLocalScale(_NewScale);
    if (engine::ParticleSystem* ps = m_ParticleSystem.get()) ps->transform().SetLocalScale(_NewScale);
}

}  // namespace ozla
