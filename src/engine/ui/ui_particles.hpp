#pragma once
#include <memory>

#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

class ParticleSystem;
class Texture;

/// Draws the ParticleSystem on its entity inside the canvas, in draw order with the other UI graphics (a glow
/// behind a button, sparks over a panel) instead of through the cameras. Particle positions and sizes are in
/// the element's own units (canvas units) with the system simulated in local space; the graphic's colour
/// tints them, so panel fades fade them too. Without a system on the entity it draws nothing.
class UiParticles : public Graphic {
public:
    void BuildQuads(std::vector<UiQuad>& _out, const UiDrawContext& _ctx) override;
    /// The system drawn; null when the entity has none.
    ParticleSystem* particleSystem() const { return m_system.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Claim();
    Ref<ParticleSystem> m_system;
    std::shared_ptr<Texture> m_dot;
};

}  // namespace engine
