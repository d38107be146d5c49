/*
 * Plays a stored run back on an entity of its own. Spawn loads the stage's best run, and SpawnRun
 * copies the look of the player's sprite renderer, parses the sprite names and shows the first
 * sample. Update then uses the physics steps passed since the start as the index into the samples.
 * One shared reference tracks the live ghost, and a new ghost replaces the old.
 */
#include "game/ghost/ghost_runner.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/ghost/best_runs.hpp"
#include "game/player/player.hpp"

namespace ozla {

namespace {

engine::Ref<GhostRunner>& CurrentRef() {
    static engine::Ref<GhostRunner> r;
    return r;
}

}  // namespace

GhostRunner* GhostRunner::Spawn(Player& _player, int _world, int _stage) {
    auto run = BestRuns::Current().LoadRun(_world, _stage);
    if (!run || run->m_Samples.empty()) return nullptr;
    return SpawnRun(_player, std::move(*run));
}

GhostRunner* GhostRunner::SpawnRun(Player& _player, RunTrack _run) {
    engine::Engine* e = engine::Engine::Current();
    if (!e || _run.m_Samples.empty()) return nullptr;
    if (GhostRunner* old = CurrentRef().get()) engine::Destroy(&old->entity());
    engine::Entity* ghost = e->CreateEntity("BestRunGhost", _player.entity().scene());
    auto* runner = ghost->AddComponent<GhostRunner>();
    auto* sr = ghost->AddComponent<engine::SpriteRenderer>();
    const engine::SpriteRenderer* hers = _player.m_PlayerPrivateProperties.m_SpriteRenderer.get();
    if (hers) {
        sr->SetSortingLayer(hers->sortingLayer());
        sr->SetSortingOrder(hers->sortingOrder() - 1);  // behind her
        sr->SetMaterial(hers->material());
        sr->SetSprite(hers->sprite());
    }
    engine::Color tint = hers ? hers->color() : engine::Color{1.f, 1.f, 1.f, 1.f};
    // Multiplied, not replaced: a player alpha of 0.5 becomes 0.2.
    tint.a *= kAlpha;
    sr->SetColor(tint);
    // Her world scale is used, so that scaling inherited from her parents shows on the ghost too.
    ghost->transform().SetLocalScale(hers ? hers->entity().transform().lossyScale() : _player.transform().lossyScale());
    runner->m_renderer = sr;
    runner->m_sprites.reserve(_run.m_Sprites.size());
    for (const std::string& name : _run.m_Sprites) runner->m_sprites.push_back(engine::SpriteRef::Parse(name));
    runner->m_run = std::move(_run);
    runner->m_startStep = engine::Time::fixedStepCount();
    // Called by hand so the ghost already stands at sample 0 before its first regular update.
    runner->Update();
    CurrentRef() = runner;
    return runner;
}

GhostRunner* GhostRunner::Current() { return CurrentRef().get(); }

void GhostRunner::OnDestroy() {
    // Only the registered ghost clears the reference, so the end of a replaced one cannot drop its
    // successor.
    if (CurrentRef().get() == this) CurrentRef() = {};
}

void GhostRunner::Update() {
    engine::SpriteRenderer* sr = m_renderer.get();
    if (!sr || m_finished) return;
    // Counted in physics steps, not frames: a frame without a new step shows the same sample, and
    // one after three steps moves three samples on.
    const std::uint64_t step = engine::Time::fixedStepCount() - m_startStep;
    // With 300 samples, steps 0 to 299 are shown and step 300 hides the ghost.
    if (step >= m_run.m_Samples.size()) {
        // Gone through the exit, as she went.
        m_finished = true;
        sr->SetEnabled(false);
        return;
    }
    m_shown = static_cast<std::uint32_t>(step);
    const RunTrack::Sample& s = m_run.m_Samples[m_shown];
    transform().SetPosition(glm::vec3(s.x, s.y, 0.f));
    sr->SetFlipX(s.flipX);
    // A run without sprite names may still carry index 0; the ghost then keeps the sprite it was
    // given at the start.
    if (s.sprite < m_sprites.size()) sr->SetSprite(m_sprites[s.sprite]);
}

}  // namespace ozla
