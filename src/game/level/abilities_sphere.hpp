#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/sprite_ref.hpp"

namespace engine {
class ParticleSystem;
}

namespace ozla {

/// The sphere of the ability a stage takes away: rises from the heroine, waits, flies to the stage's target
/// point and goes back to the effect pool. Runs each time its (pooled) entity is switched on.
class AbilitiesSphere : public engine::Behaviour {
public:
    std::vector<engine::SpriteRef> m_PossiblePowersSprites;  // one icon per ability
    engine::Ref<engine::ParticleSystem> m_ParticleSystemRenderer;
    float GoUpDistance = 2.f;
    float GoUpTime = 2.f;
    float WaitTime = 2.f;
    float GoToPointTime = 2.f;

    void OnEnable() override;

private:
    engine::Routine Fly();
};

}  // namespace ozla
