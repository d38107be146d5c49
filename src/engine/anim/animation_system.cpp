#include "engine/anim/animation_system.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_roster.hpp"
#include "engine/core/time.hpp"

namespace engine {

void AnimationSystem::OnAnimate(float _dt) {
    const float unscaled = Time::unscaledDeltaTime();
    std::size_t updated = 0;
    AnimatorRoster::ForEach([&](Animator& _a) {
        // Prototypes held by the template library are never active, so they are skipped here too.
        if (!_a.isActiveAndEnabled()) return;
        _a.Tick(_a.m_UpdateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : _dt);
        ++updated;
    });
    m_lastUpdated = updated;
}

}  // namespace engine
