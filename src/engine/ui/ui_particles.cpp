/*
 * Turns the particles of the ParticleSystem on the same entity into tinted square quads. Claim
 * takes over the drawing on Awake and OnEnable, BuildQuads reads the system, and OnDestroy gives
 * it back.
 */
#include "engine/ui/ui_particles.hpp"

#include "engine/core/entity.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/texture_cache.hpp"

namespace engine {

void UiParticles::Awake() {
    Graphic::Awake();
    // Particles are not something to tap.
    m_RaycastTarget = false;
    Claim();
}

void UiParticles::OnEnable() {
    Graphic::OnEnable();
    Claim();
}

// The lookup repeats while no system is held, so one added after Awake is found at the next
// OnEnable.
void UiParticles::Claim() {
    if (!m_system) m_system = GetComponent<ParticleSystem>();
    if (ParticleSystem* ps = m_system.get()) ps->SetDrawnByCanvas(true);
}

void UiParticles::OnDestroy() {
    if (ParticleSystem* ps = m_system.get()) ps->SetDrawnByCanvas(false);
    Graphic::OnDestroy();
}

void UiParticles::BuildQuads(std::vector<UiQuad>& _out, const UiDrawContext& _ctx) {
    const ParticleSystem* ps = m_system.get();
    if (!ps || ps->particleCount() == 0) return;
    if (_ctx.hasGL && !m_dot) m_dot = TextureCache::ParticleDot();
    const Color tint = drawColor();
    for (const ParticleSystem::Particle& p : ps->particles()) {
        const float h = ps->ParticleSize(p) * 0.5f;
        // Also skips NaN sizes.
        if (!(h > 0.f)) continue;
        const Color c = ps->ParticleColor(p);
        UiQuad q;
        // Centred on the particle: size 10 at (100, 50) covers 95..105 by 45..55.
        q.rect = {p.position.x - h, p.position.y - h, p.position.x + h, p.position.y + h};
        q.color = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        q.texture = m_dot;
        q.material = hasCustomMaterial() ? &m_Material : nullptr;
        _out.push_back(q);
    }
}

}  // namespace engine
