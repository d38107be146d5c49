#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class Collider2D;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace ozla {

class FloatingMovement;
class Player;

/// The stage's feather. It floats in place; when the heroine touches it, it plays its pick-up effects, marks the run's
/// feather flags and follows her. At the exit it fades out; if she dies carrying it, it flies back home and hands
/// over to the feather of the reloaded stage. A feather whose stage already has its feather recorded is a ghost
/// (half transparent, its own effects) and taking it records nothing new.
class RecolectablePluma : public engine::Behaviour {
public:
    /// The feather of the stage now running; cleared when that feather is destroyed.
    static RecolectablePluma* m_ActualPlume;

    engine::Ref<FloatingMovement> m_FloatingMovement;
    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    std::vector<engine::Ref<engine::ParticleSystem>> m_ParticlesCoger;
    std::vector<engine::Ref<engine::ParticleSystem>> m_ParticlesFlotar;
    std::vector<engine::Ref<engine::ParticleSystem>> m_ParticlesCogerFantasma;
    std::vector<engine::Ref<engine::ParticleSystem>> m_ParticlesFlotarFantasma;
    bool m_FollowPlayer = false;
    float m_FollowSpeedFactor = 1.f;
    float m_TimeWaitBeforeToReturn = 1.f;
    float m_TimeToReturn = 1.f;
    /// Never recorded, never a ghost.
    bool m_Tutorial = false;
    engine::Ref<Player> m_Player;

    /// At the exit: fades out over 0.5 s when following the heroine, else nothing.
    void EndLevel();
    /// Fades the sprite and the particle tints out over `_TimeToVanish` game seconds.
    void Vanish(float _TimeToVanish);
    /// Bound to the heroine's death while carried: flies home (only with the scene flow).
    void OnPlayerDead();
    /// Whether the feather counts: not a tutorial feather, and no feather recorded for the current stage.
    bool ExistCondition() const;
    /// Half transparent, colour kept.
    void PlumaFantasma();
    void ParticulasNoCoger();
    void ParticulasCoger();
    void QuitarTodasLasParticulas();
    /// Switches the component on and sets the run's feather flags.
    void DoEffect();
    /// Whether it is a ghost (decided on creation).
    bool isGhost() const { return m_ghost; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& _other) override;
    void OnDestroy() override;

private:
    engine::Routine GoToInitPosition();
    engine::Routine VanishRoutine(float _time);
    void SetPivot();
    // Stops, reparents and plays the present systems of one list.
    void PlayList(const std::vector<engine::Ref<engine::ParticleSystem>>& _list);
    bool m_ghost = false;
};

}  // namespace ozla
