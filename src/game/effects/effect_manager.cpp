/*
 * Turns effect names into pooled particle systems. Awake copies the listed effects into the
 * dictionary that TemplateOf searches, and GetEffect and both ShotEffect forms pass the template
 * found there to EffectPool. A shot is placed, played and then watched by a DestroyOnEnd routine,
 * which hands the copy back to the pool. As the pool keeps one copy per template name, repeated
 * requests for an effect work on the same particle system.
 */
#include "game/effects/effect_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/particle_system.hpp"
#include "game/effects/effect_pool.hpp"
#include "game/support/shared_instance.hpp"

namespace ozla {

EffectManager* EffectManager::sharedInstance = nullptr;

namespace {

// The root's own system wins over one in a child; a null copy passes straight through as null, so
// callers need not test the pool's answer first.
engine::ParticleSystem* ParticleOf(engine::Entity* _copy) {
    if (!_copy) return nullptr;
    if (auto* ps = _copy->GetComponent<engine::ParticleSystem>()) return ps;
    return _copy->GetComponentInChildren<engine::ParticleSystem>(true);
}

}  // namespace

void EffectManager::Awake() {
    // Read before the claim, which may point sharedInstance at this object; when the claim fails,
    // this is the manager that receives the list.
    EffectManager* shared = sharedInstance;
    if (!ClaimSharedInstance(sharedInstance, *this)) {
        // A later scene brings its own effects: merge them into the shared list and go.
        for (const ParticleDictionaryItem& item : m_Effects) shared->m_EffectsDictionary[item.Key] = item.Value;
        return;
    }
    // Within one list the first entry wins, because emplace leaves an existing key alone. The
    // merge above assigns instead, so a later scene's template replaces one of the same name.
    for (const ParticleDictionaryItem& item : m_Effects) {
        if (!m_EffectsDictionary.emplace(item.Key, item.Value).second)
            engine::Log::Error("EffectManager on '" + name() + "': effect '" + item.Key + "' is listed twice; the first is kept");
    }
}

void EffectManager::OnDestroy() {
    // A manager that only merged its list must not clear the pointer to the shared one.
    if (sharedInstance == this) sharedInstance = nullptr;
}

const engine::Entity* EffectManager::TemplateOf(const std::string& _Name) const {
    auto it = m_EffectsDictionary.find(_Name);
    if (it == m_EffectsDictionary.end()) {
        engine::Log::Error("EffectManager: unknown effect '" + _Name + "'");
        return nullptr;
    }
    const engine::Entity* proto = it->second.Prototype();
    if (!proto) engine::Log::Error("EffectManager: the template of effect '" + _Name + "' (" + it->second.path + ") cannot be loaded");
    return proto;
}

engine::ParticleSystem* EffectManager::GetEffect(const std::string& _Name) {
    const engine::Entity* tpl = TemplateOf(_Name);
    if (!tpl) return nullptr;
    return ParticleOf(EffectPool::CreateObject(tpl, true));
}

engine::ParticleSystem* EffectManager::ShotEffect(const std::string& _Name, const glm::vec3& _Position) {
    const engine::Entity* tpl = TemplateOf(_Name);
    if (!tpl) return nullptr;
    // An unknown name has already returned above, so it is logged once although the other form
    // looks it up again.
    return ShotEffect(_Name, _Position, tpl->transform().rotation());
}

engine::ParticleSystem* EffectManager::ShotEffect(const std::string& _Name, const glm::vec3& _Position, const glm::quat& _Rotation) {
    const engine::Entity* tpl = TemplateOf(_Name);
    if (!tpl) return nullptr;
    engine::Entity* copy = EffectPool::CreateObject(tpl, _Position, _Rotation, false);
    if (!copy) return nullptr;
    copy->SetActive(true);
    engine::ParticleSystem* ps = ParticleOf(copy);
    if (!ps) {
        engine::Log::Error("EffectManager: effect '" + _Name + "' has no particle system");
        return nullptr;
    }
    // A copy still busy with the previous shot starts over from its new place.
    if (ps->isPlaying()) ps->Stop(true, engine::ParticleStopBehavior::StopEmitting);
    ps->Play(true);
    StartRoutine(DestroyOnEnd(ps));
    return ps;
}

void EffectManager::StopSystem(engine::ParticleSystem* _ParticleSystem, bool _DestroyImdediatley) {
    if (!_ParticleSystem || !_ParticleSystem->IsAlive()) return;
    _ParticleSystem->Stop(true, engine::ParticleStopBehavior::StopEmitting);
    // Switching the copy off at once also cuts short the particles still in flight. Otherwise the
    // shared manager runs the wait, as a static method has no object to run it on.
    if (_DestroyImdediatley) EffectPool::DestroyPoolObject(&_ParticleSystem->entity());
    else if (sharedInstance) sharedInstance->StartRoutine(sharedInstance->DestroyOnEnd(_ParticleSystem));
}

engine::Routine EffectManager::DestroyOnEnd(engine::Ref<engine::ParticleSystem> _ParticleSystem) {
    for (;;) {
        const engine::ParticleSystem* ps = _ParticleSystem.get();
        const bool alive = ps && ps->IsAlive(true);
        // The check comes before the wait: a system seen dead in frame 10 is given back in frame
        // 11. The reference is read again afterwards because the system may have been destroyed in
        // between.
        co_await engine::NextFrame{};
        if (!alive) {
            if (engine::ParticleSystem* still = _ParticleSystem.get()) EffectPool::DestroyPoolObject(&still->entity());
            co_return;
        }
    }
}

}  // namespace ozla
