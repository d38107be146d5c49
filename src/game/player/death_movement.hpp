#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class ParticleSystem;
}

namespace ozla {

/// The glowing ball of a death: a pooled effect that rises from where she died, waits, flies to her start
/// position in the reloaded stage and gives her back. Runs by itself when switched on.
class DeathMovement : public engine::Behaviour {
public:
    float m_TimeUp = 1.f;
    float m_TimeStandBye = 0.1f;
    float m_GoToPlayerTime = 1.f;
    float m_FirstTranslationDistance = 1.f;
    engine::Ref<engine::ParticleSystem> m_Particles;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Fly();
};

}  // namespace ozla
