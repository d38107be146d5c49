#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class ParticleSystem;
}

namespace ozla {

/// The world background scenes by build index.
enum class FONDO_SCENE : std::int32_t { NOTHING = 0, COLINAS = 5, MUNTANYES = 6, BOSQUE = 7, CUEVAS = 8 };

/// The world background in its background scene; each stage places and scales it. Shared instance while it lives.
class FondoManager : public engine::Behaviour {
public:
    static FondoManager* sharedInstance;

    /// Optional particles scaled with the background.
    engine::Ref<engine::ParticleSystem> m_ParticleSystem;

    /// Sets the background's world position.
    void ChangeFondoPosition(const glm::vec3& _NewPosition);
    /// Sets its local scale, and the particle system's to the same value.
    void ScaleFondo(const glm::vec3& _NewScale);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ozla
