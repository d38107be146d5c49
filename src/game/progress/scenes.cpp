#include "game/progress/scenes.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/effects/effect_pool.hpp"

namespace ozla {

Scenes* Scenes::sharedInstance = nullptr;

void Scenes::Awake() {
    if (!sharedInstance) {
        sharedInstance = this;
    } else if (sharedInstance != this) {
        engine::Destroy(&entity());
        return;
    }
    engine::DontDestroyOnLoad(entity());
}

void Scenes::OnDestroy() {
    if (sharedInstance == this) sharedInstance = nullptr;
}

void Scenes::UnloadActualScene() {
    engine::Engine* e = engine::Engine::Current();
    auto op = e->scenes().UnloadSceneAsync(m_lastStage);
    if (!op) {
        engine::Log::Warning("Scenes: stage scene " + std::to_string(m_lastStage) + " is not loaded");
        return;
    }
    m_Unloading = true;
    engine::Ref<Scenes> self(this);
    op->OnCompleted([self](engine::AsyncOperation&) {
        if (self) self->m_Unloading = false;
    });
}

void Scenes::ResetScene() {
    if (m_Unloading) return;
    // Pooled effects parented into the stage would go with it.
    EffectPool::GetAllObjectsAsChildren();
    UnloadActualScene();
    if (!engine::Engine::Current()->scenes().LoadSceneAsync(m_ActualScene, engine::LoadSceneMode::Additive))
        engine::Log::Error("Scenes: cannot load stage scene " + std::to_string(m_ActualScene));
}

void Scenes::ReloadScenes() {
    EffectPool::GetAllObjectsAsChildren();
    engine::Engine* e = engine::Engine::Current();
    engine::Scene* active = e->scenes().GetActiveScene();
    if (!active || active->buildIndex() < 0) {
        engine::Log::Error("Scenes: the active scene has no build index and cannot be reloaded");
        return;
    }
    e->scenes().LoadScene(active->buildIndex());
}

}  // namespace ozla
