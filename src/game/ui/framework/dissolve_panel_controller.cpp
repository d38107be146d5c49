#include "game/ui/framework/dissolve_panel_controller.hpp"

#include <glm/common.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/progress/scenes.hpp"
#include "game/support/shared_instance.hpp"

namespace ozla {

DissolvePanelController* DissolvePanelController::sharedInstance = nullptr;

namespace {

engine::EventSystem* SelectionSystem() {
    engine::Entity* e = engine::FindWithTag("EventSystem");
    return e ? e->GetComponent<engine::EventSystem>() : nullptr;
}

}  // namespace

void DissolvePanelController::Awake() {
    // The overlay belongs to its scene: it does not persist, and a second one takes its entity with it.
    if (!ClaimSharedInstance(sharedInstance, *this, {.persist = false, .removeEntity = true})) return;
    StageOverlay::current = this;
    SetMaterialValues();
}

void DissolvePanelController::OnDestroy() {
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

void DissolvePanelController::InitEffect(int _world, int _stage, bool _loadScene, std::function<void()> _OnEnd, bool _unscaledTime) {
    ActivePanel(true);
    m_effectCoroutine.Stop();
    SetMaterialValues();
    m_effectCoroutine = StartRoutine(HidePanel(_world, _stage, _loadScene, std::move(_OnEnd), _unscaledTime));
}

void DissolvePanelController::DestroyPanel() {
    if (!m_invertEffect) engine::Destroy(&entity());
}

void DissolvePanelController::StopEffect() { m_effectCoroutine.Stop(); }

engine::Routine DissolvePanelController::HidePanel(int _world, int _stage, bool _loadScene, std::function<void()> _OnEnd,
                                                   bool _unscaledTime) {
    if (engine::EventSystem* es = SelectionSystem(); es && es->enabled()) {
        es->SetEnabled(false);
        if (OwnInputManager::sharedInstance) OwnInputManager::sharedInstance->BlockControl(true);
    }
    const float length = m_timeToDissapear;
    float t = 0.f;
    while (t < length) {
        SetOffset(glm::mix(m_initialValue, m_finalValue, t / length));
        const float step = engine::Time::fixedDeltaTime();
        // A physics step lasts fixedDeltaTime of game time; in real time that is stretched by the time scale.
        const float scale = engine::Time::timeScale();
        t += _unscaledTime ? (scale > 0.f ? step / scale : step) : step;
        co_await engine::NextFixedStep{};
    }
    SetOffset(m_finalValue);
    if (_loadScene && Scenes::sharedInstance) Scenes::sharedInstance->LoadWorld(_world, _stage);
    if (_OnEnd) _OnEnd();
    if (engine::EventSystem* es = SelectionSystem(); es && !es->enabled()) {
        es->SetEnabled(true);
        if (OwnInputManager::sharedInstance) OwnInputManager::sharedInstance->BlockControl(false);
    }
}

}  // namespace ozla
