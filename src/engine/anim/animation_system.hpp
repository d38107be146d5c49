#pragma once
#include <cstddef>

#include "engine/core/engine_system.hpp"

namespace engine {

/// Drives every active, enabled Animator in creation order during the animation phase (after Update,
/// before LateUpdate). Game-time animators use the phase's delta; UnscaledTime ones the real frame time.
class AnimationSystem : public EngineSystem {
public:
    /// Updates the animators; animators made during the pass start on the next frame.
    void OnAnimate(float _dt) override;
    /// How many animators the last pass updated (debug overlay, benchmarks).
    std::size_t lastUpdated() const { return m_lastUpdated; }

private:
    std::size_t m_lastUpdated = 0;
};

}  // namespace engine
