#pragma once
#include <string>
#include <vector>

#include "engine/anim/state_hook.hpp"

namespace ozla {

/// Shared fields and phase logic of the two sound hooks: the phase is
/// (normalised state time × m_Times + m_Desp) modulo 1, and the sounds play when it wraps.
class SoundAnimationHook : public engine::StateHook {
public:
    /// Names of the sounds to play together, in order.
    std::vector<std::string> m_SoundName;
    /// Plays per animation cycle.
    float m_Times = 1.f;
    /// Phase offset of the play moments, in cycles.
    float m_Desp = 0.f;
    /// Phase seen at the previous call; kept between visits of the state.
    float m_LastTime = 0.f;

    /// Plays when the phase has not moved past the last one seen (so with no offset, on every entry).
    void OnStateEnter(engine::Animator& _animator, const engine::AnimatorStateInfo& _state) override;
    /// Plays when the phase has wrapped past a whole number since the last call.
    void OnStateUpdate(engine::Animator& _animator, const engine::AnimatorStateInfo& _state) override;

protected:
    /// Called after the sounds have played.
    virtual void OnPlayed() {}

private:
    float Phase(const engine::AnimatorStateInfo& _state) const;
    void PlayAll();
};

/// Plays its sounds at every wrap of the phase: m_Times times per animation cycle.
class LoopSoundAnimation : public SoundAnimationHook {};

/// Plays its sounds once for the life of the animator, then removes itself.
class PlaySoundAnimation : public SoundAnimationHook {
protected:
    void OnPlayed() override { RemoveSelf(); }
};

}  // namespace ozla
