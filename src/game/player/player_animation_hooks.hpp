#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/state_hook.hpp"
#include "engine/core/object.hpp"
#include "engine/core/template_ref.hpp"

namespace ozla {

class Player;

/// Finds the Player on the animator's entity once and keeps it.
class PlayerStateHook : public engine::StateHook {
public:
    engine::Ref<Player> m_Player;

protected:
    Player* CachePlayer(engine::Animator& _animator);
};

/// No behaviour; kept so controllers can name it.
class JumpAnimation : public engine::StateHook {};

/// On the jump state: "isJumping" while it plays; the "Jump" trigger is spent when it is left.
class FullJumpAnimation : public PlayerStateHook {
public:
    void OnStateEnter(engine::Animator& _animator, const engine::AnimatorStateInfo& _state) override;
    void OnStateExit(engine::Animator& _animator, const engine::AnimatorStateInfo& _state) override;
};

/// On the double-jump state: the request is taken and the double jump marked done.
class DoubleJumpAnimation : public engine::StateHook {
public:
    void OnStateEnter(engine::Animator& _animator, const engine::AnimatorStateInfo& _state) override;
};

/// On the landing state: ends the jump and re-arms the double jump.
class ContactAnimation : public engine::StateHook {
public:
    void OnStateEnter(engine::Animator& _animator, const engine::AnimatorStateInfo& _state) override;
};

/// On the running state: the dust effect.
class MoveAnimation : public PlayerStateHook {
public:
    void OnStateEnter(engine::Animator& _animator, const engine::AnimatorStateInfo& _state) override;
    void OnStateExit(engine::Animator& _animator, const engine::AnimatorStateInfo& _state) override;
};

/// On the power-slide state: the duck's speed and shape.
class DuckAnimation : public PlayerStateHook {
public:
    void OnStateEnter(engine::Animator& _animator, const engine::AnimatorStateInfo& _state) override;
    void OnStateExit(engine::Animator& _animator, const engine::AnimatorStateInfo& _state) override;
};

/// A burst from the effect pool when an ability is lost.
class LosePowerAnimation : public engine::StateHook {
public:
    engine::TemplateRef m_ParticlePrefab;
    void OnStateEnter(engine::Animator& _animator, const engine::AnimatorStateInfo& _state) override;
};

/// The last state of a scripted sequence: ends the sequence and optionally switches its entity off.
class LastAnimation : public engine::StateHook {
public:
    bool m_UnactiveObject = false;
    void OnStateEnter(engine::Animator& _animator, const engine::AnimatorStateInfo& _state) override;
};

/// Shoots named effects on entry and/or m_Times times per animation cycle, shifted by m_Desp cycles.
class GenerateParticlesAnimation : public engine::StateHook {
public:
    std::vector<std::string> m_EffectName;
    glm::vec3 m_Rotation{0.f};     // Euler degrees
    glm::vec3 m_PositionDesp{0.f};  // offset from the entity's position
    float m_Times = 1.f;
    float m_Desp = 0.f;
    float m_LastTime = 0.f;
    bool m_OnEnter = true;
    bool m_OnUpdate = false;

    void OnStateEnter(engine::Animator& _animator, const engine::AnimatorStateInfo& _state) override;
    void OnStateUpdate(engine::Animator& _animator, const engine::AnimatorStateInfo& _state) override;

private:
    float Phase(float _normalizedTime) const;
    void Shoot(engine::Animator& _animator) const;
};

}  // namespace ozla
