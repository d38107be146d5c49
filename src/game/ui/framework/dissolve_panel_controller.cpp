#include "game/ui/framework/dissolve_panel_controller.hpp"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/scene_textures.hpp"
#include "engine/ui/image.hpp"
#include "game/assist/game_settings.hpp"
#include "game/player/player.hpp"
#include "game/progress/logic_game.hpp"
#include "game/progress/scenes.hpp"
#include "game/support/shared_instance.hpp"

namespace ozla {

DissolvePanelController* DissolvePanelController::sharedInstance = nullptr;

namespace {

void LoadSceneNow(const std::string& _scene) {
    if (engine::Engine* e = engine::Engine::Current()) e->scenes().LoadScene(_scene);
}

void LoadWorldNow(int _world, int _stage) {
    if (Scenes* s = Scenes::sharedInstance) s->LoadWorld(_world, _stage);
    else engine::Log::Warning("DissolvePanelController: no scene flow to load stage " + std::to_string(_world) + "-" + std::to_string(_stage));
}

// The sweep hides the load, not the decoding of what the next scene draws: that starts with the sweep, on
// worker threads, so the first frame behind it finds its images ready.
void DecodeSceneAhead(const std::string& _scene) { engine::SceneTextures::DecodeAhead({_scene}); }

void DecodeStageAhead(int _world, int _stage) {
    Scenes* s = Scenes::sharedInstance;
    engine::Engine* e = engine::Engine::Current();
    const WorldInfo* w = s ? s->GetWorld(_world) : nullptr;
    if (!w || !e || w->totalScenes() == 0) return;
    const int stage = w->initialScene() + std::clamp(_stage, 0, w->totalScenes() - 1);
    engine::SceneTextures::DecodeAhead({e->scenes().NameOfBuildIndex(w->buildIndex()), e->scenes().NameOfBuildIndex(stage)});
}

}  // namespace

void DissolvePanelController::Awake() {
    // The overlay belongs to its scene: it does not persist, and a second one takes its entity with it.
    if (!ClaimSharedInstance(sharedInstance, *this, {.persist = false, .removeEntity = true})) return;
    StageOverlay::current = this;
    SetMaterialValues();
}

void DissolvePanelController::OnDisable() {
    // Routines stop with the entity; its hold must not outlive them.
    m_inputHold.Release();
}

void DissolvePanelController::OnDestroy() {
    m_inputHold.Release();
    ReleaseSharedInstance(sharedInstance, *this);
    if (StageOverlay::current == this) StageOverlay::current = nullptr;
}

void DissolvePanelController::SetMaterialValues() {
    m_material = GetComponent<engine::Image>();
    if (engine::Image* image = m_material.get()) {
        image->material().SetFloat("_DissolveMaskOffset", m_initialValue);
        image->material().SetFloat("_DissolveMaskInvert", m_invertEffect ? -1.f : 1.f);
    }
}

void DissolvePanelController::SetOffset(float _value) {
    if (engine::Image* image = m_material.get()) image->material().SetFloat("_DissolveMaskOffset", _value);
}

void DissolvePanelController::ActivePanel(bool _value) {
    if (engine::Image* image = GetComponent<engine::Image>()) image->SetEnabled(_value);
}

void DissolvePanelController::StartSweep(engine::Routine _routine) {
    ActivePanel(true);
    StopEffect();
    SetMaterialValues();
    if (!isActiveAndEnabled()) {
        engine::Log::Warning("DissolvePanelController on '" + entity().name() + "': the overlay is switched off; no sweep");
        return;
    }
    m_effectCoroutine = StartRoutine(std::move(_routine));
}

void DissolvePanelController::InitEffect() {
    if (Scenes* s = Scenes::sharedInstance) s->SetShowDissolvePanel(false);
    InitEffect(0, 0, false, [] {
        if (LogicGame* game = LogicGame::SharedInstance)
            if (Player* p = game->m_Player.get()) p->StartIntro();
    }, false);
}

void DissolvePanelController::InitEffect(int _world, int _stage, bool _loadScene, std::function<void()> _OnEnd, bool _unscaledTime) {
    StartSweep(HidePanel(SweepEnd{false, {}, _world, _stage, _loadScene, std::move(_OnEnd)}, _unscaledTime));
}

void DissolvePanelController::InitEffectToOtherScecne(const std::string& _scene, bool _unscaledTime) {
    StartSweep(HidePanel(SweepEnd{true, _scene, 0, 0, false, {}}, _unscaledTime));
}

void DissolvePanelController::DestroyPanel() {
    if (!m_invertEffect) engine::Destroy(&entity());
}

void DissolvePanelController::StopEffect() {
    m_effectCoroutine.Stop();
    m_inputHold.Release();
}

void DissolvePanelController::LoadWorldCovered(int _world, int _stage, std::function<void()> _OnEnd, bool _unscaledTime) {
    if (DissolvePanelController* overlay = sharedInstance; overlay && overlay->isActiveAndEnabled()) {
        DecodeStageAhead(_world, _stage);
        overlay->InitEffect(_world, _stage, true, std::move(_OnEnd), _unscaledTime);
        return;
    }
    LoadWorldNow(_world, _stage);
    if (_OnEnd) _OnEnd();
}

void DissolvePanelController::LoadSceneCovered(const std::string& _scene, bool _unscaledTime) {
    if (DissolvePanelController* overlay = sharedInstance; overlay && overlay->isActiveAndEnabled()) {
        DecodeSceneAhead(_scene);
        overlay->InitEffectToOtherScecne(_scene, _unscaledTime);
        return;
    }
    LoadSceneNow(_scene);
}

engine::Routine DissolvePanelController::HidePanel(SweepEnd _end, bool _unscaledTime) {
    m_inputHold.Take();
    // Reduced motion: no sweep across the screen, a short fade of the whole overlay instead. An inverted overlay
    // sweeps on (its final value covers the screen), a plain one sweeps off (its initial value covers it).
    const bool fade = GameSettings::Current().assist().m_ReducedMotion;
    engine::Image* image = m_material.get();
    const float alpha = image ? image->alpha() : 1.f;
    if (fade) SetOffset(m_invertEffect ? m_finalValue : m_initialValue);
    const float length = fade ? std::min(m_timeToDissapear, kReducedMotionFade) : m_timeToDissapear;
    float t = 0.f;
    while (t < length) {
        if (!fade) SetOffset(glm::mix(m_initialValue, m_finalValue, t / length));
        else if (image) image->SetAlpha(alpha * (m_invertEffect ? t / length : 1.f - t / length));
        if (_unscaledTime) {
            // Real frame time, not physics steps: those stop at time scale 0 and the sweep would never end.
            co_await engine::NextFrame{};
            t += engine::Time::unscaledDeltaTime();
        } else {
            t += engine::Time::fixedDeltaTime();
            co_await engine::NextFixedStep{};
        }
    }
    SetOffset(m_finalValue);
    if (fade && image) image->SetAlpha(alpha);
    if (_end.toScene) {
        // Input comes back before the new scene replaces this one (and the overlay with it).
        m_inputHold.Release();
        LoadSceneNow(_end.scene);
        co_return;
    }
    if (_end.loadScene) LoadWorldNow(_end.world, _end.stage);
    if (_end.onEnd) _end.onEnd();
    m_inputHold.Release();
}

}  // namespace ozla
