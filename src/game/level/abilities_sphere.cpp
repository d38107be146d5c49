#include "game/level/abilities_sphere.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/sprite_library.hpp"
#include "game/effects/effect_pool.hpp"
#include "game/progress/level_properties.hpp"

namespace ozla {

namespace {

// The material wants an asset path; atlas sprites name their texture through the atlas.
std::string TextureAssetOf(const engine::SpriteRef& _sprite) {
    const std::string& full = engine::SpriteLibrary::Resolve(_sprite).texturePath;
    const std::string base = engine::SpriteLibrary::AssetPath("");
    if (!base.empty() && full.compare(0, base.size(), base) == 0) return full.substr(base.size());
    return full.empty() ? _sprite.asset : full;
}

bool IsPoolCopy(const engine::Entity& _entity) {
    if (!EffectPool::sharedInstance) return false;
    for (const auto& [name, copy] : EffectPool::sharedInstance->m_Pool)
        if (copy.get() == &_entity) return true;
    return false;
}

}  // namespace

void AbilitiesSphere::OnEnable() {
    const int index = LevelProperties::lostPowerIndex;
    if (index >= 0 && index < static_cast<int>(m_PossiblePowersSprites.size())) {
        const engine::SpriteRef& icon = m_PossiblePowersSprites[static_cast<std::size_t>(index)];
        // A sprite of a child shows the icon; particles take it only as a whole texture, since an atlas region
        // would put the whole atlas page on every particle.
        for (engine::SpriteRenderer* sr : entity().GetComponentsInChildren<engine::SpriteRenderer>(true))
            if (&sr->entity() != &entity()) sr->SetSprite(icon);
        if (icon.region.empty()) {
            const std::string texture = TextureAssetOf(icon);
            // Our particle systems have no separate trail renderer; every system of the sphere shows the icon.
            for (engine::ParticleSystem* ps : entity().GetComponentsInChildren<engine::ParticleSystem>(true))
                ps->m_Material.SetTexture("_MainTex", texture);
            if (engine::ParticleSystem* own = m_ParticleSystemRenderer.get()) own->m_Material.SetTexture("_MainTex", texture);
        }
    } else {
        engine::Log::Error("AbilitiesSphere on '" + name() + "': no icon for lost ability " + std::to_string(index));
    }
    // Children are switched on after this entity's own OnEnable, so inactive ones are looked at too.
    if (auto* ps = entity().GetComponentInChildren<engine::ParticleSystem>(true)) ps->Play(true);
    StartRoutine(Fly());
}

engine::Routine AbilitiesSphere::Fly() {
    engine::Transform& t = transform();
    glm::vec3 from = t.position();
    glm::vec3 to = from + glm::vec3(0.f, 1.f, 0.f) * GoUpDistance;
    for (float elapsed = 0.f; elapsed < GoUpTime; elapsed += engine::Time::deltaTime()) {
        t.SetPosition(from + (to - from) * (elapsed / GoUpTime));
        co_await engine::NextFrame{};
    }
    t.SetPosition(to);
    co_await engine::WaitSeconds{WaitTime};
    from = t.position();
    to = LevelProperties::sharedPointToGo;
    for (float elapsed = 0.f; elapsed < GoToPointTime; elapsed += engine::Time::deltaTime()) {
        t.SetPosition(from + (to - from) * (elapsed / GoToPointTime));
        co_await engine::NextFrame{};
    }
    t.SetPosition(to);
    // A copy the pool handed out goes back to it; one a stage made itself stays in its scene, switched off,
    // since the pool's entity outlives the stage and would keep a copy per run.
    if (IsPoolCopy(entity())) EffectPool::DestroyPoolObject(&entity());
    else entity().SetActive(false);
}

}  // namespace ozla
