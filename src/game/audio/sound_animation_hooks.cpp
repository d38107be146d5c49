/*
 * Plays named sounds in step with an animation state by watching a repeating phase that runs from
 * 0 up to 1: a phase lower than the previous one means it has wrapped.
 */
#include "game/audio/sound_animation_hooks.hpp"

#include <cmath>

#include "engine/anim/animator.hpp"
#include "game/audio/sound_manager.hpp"

namespace ozla {

float SoundAnimationHook::Phase(const engine::AnimatorStateInfo& _state) const {
    float phase = std::fmod(_state.normalizedTime * m_Times + m_Desp, 1.f);
    // fmod keeps the sign, so a negative offset can give -0.25, which becomes 0.75 here.
    if (phase < 0.f) phase += 1.f;
    return phase;
}

void SoundAnimationHook::PlayAll() {
    if (SoundManager* sm = SoundManager::SharedInstance)
        for (const std::string& name : m_SoundName) sm->PlaySound(name, true);
    OnPlayed();
}

void SoundAnimationHook::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo& _state) {
    const float phase = Phase(_state);
    // Equality counts on entry but not in the update, where a frame without progress would replay
    // the sounds.
    if (m_LastTime >= phase) PlayAll();
    m_LastTime = phase;
}

void SoundAnimationHook::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& _state) {
    const float phase = Phase(_state);
    if (m_LastTime > phase) PlayAll();
    m_LastTime = phase;
}

}  // namespace ozla
