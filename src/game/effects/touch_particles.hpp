#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class ParticleSystem;
}

namespace ozla {

/// Makes a set of particle systems follow the finger: played when a touch begins, stopped when it ends.
class TouchParticles : public engine::Behaviour {
public:
    static TouchParticles* sharedInstance;

    std::vector<engine::Ref<engine::ParticleSystem>> m_ParticleSystem;
    glm::vec3 l_Pos{0.f, 0.f, -1.f};  // last touch in world units
    bool m_isActive = true;

    bool IsActive() const { return m_isActive; }
    void IsActive(bool _value) { m_isActive = _value; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace ozla
