// Registers the pooled-effect components (and, until the audio module has its own, the sound manager).
#include "engine/audio/audio_source.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/particle_system.hpp"
#include "game/effects/effect_manager.hpp"
#include "game/effects/effect_pool.hpp"
#include "game/effects/touch_particles.hpp"

namespace ozla {

// Only m_Effects is registered for EffectManager; its dictionary is built from that list in Awake.
// EffectPool has no fields, since its map fills as copies are requested.
void RegisterEffectTypes() {
    auto& r = engine::TypeRegistry::Get();
    r.AddStruct<ParticleDictionaryItem>("ParticleDictionaryItem")
        .Field("Key", &ParticleDictionaryItem::Key)
        .Field("Value", &ParticleDictionaryItem::Value);
    r.AddComponent<EffectPool>("EffectPool");
    r.AddComponent<EffectManager>("EffectManager").Field("m_Effects", &EffectManager::m_Effects);
    // The cast selects the IsActive that takes a bool and returns nothing; a bare member pointer
    // could not choose between overloads.
    r.AddComponent<TouchParticles>("TouchParticles")
        .Field("m_ParticleSystem", &TouchParticles::m_ParticleSystem)
        .Field("l_Pos", &TouchParticles::l_Pos)
        .Field("m_isActive", &TouchParticles::m_isActive)
        .Op("IsActive", static_cast<void (TouchParticles::*)(bool)>(&TouchParticles::IsActive));
}

}  // namespace ozla
