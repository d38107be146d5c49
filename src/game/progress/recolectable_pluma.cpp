/*
 * Runs a collectable feather that trails the player once touched, then fades at the end of the
 * level or flies home after a death. The pickup sets m_FollowPlayer, without which FixedUpdate
 * moves nothing, and adds a listener that leads from the player's death to OnPlayerDead. The
 * flight is a routine that ends by destroying the feather. m_ActualPlume links the old feather
 * with the one in the reloaded stage, which stays hidden until the old one lands and switches it
 * on.
 */
#include "game/progress/recolectable_pluma.hpp"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/level/floating_movement.hpp"
#include "game/player/player.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/logic_game.hpp"
#include "game/progress/scenes.hpp"

namespace ozla {

RecolectablePluma* RecolectablePluma::m_ActualPlume = nullptr;

namespace {

void StopAll(const std::vector<engine::Ref<engine::ParticleSystem>>& _list) {
    for (const auto& ref : _list)
        if (engine::ParticleSystem* ps = ref.get()) ps->Stop();
}

// The visible particles fade out over the next fifth of a cycle, then the system stops.
void FadeAndStop(const std::vector<engine::Ref<engine::ParticleSystem>>& _list) {
    for (const auto& ref : _list) {
        engine::ParticleSystem* ps = ref.get();
        if (!ps) continue;
        // The played share of the cycle: 1 s into a 4 s duration gives 0.25, so the alpha keys sit
        // at 0.25 and 0.45. A duration of 0 gives 0 instead of a division by zero.
        const float p = ps->m_Duration > 0.f ? ps->time() / ps->m_Duration : 0.f;
        ps->m_ColorOverLifetimeEnabled = true;
        ps->m_ColorOverLifetime.colorKeys = {{0.f, engine::Color::White()}, {1.f, engine::Color::White()}};
        ps->m_ColorOverLifetime.alphaKeys = {{p, 1.f}, {p + 0.2f, 0.f}};
        ps->Stop();
    }
}

// Brings an alpha towards 0 with the fade's factor.
float Towards0(float _alpha, float _f) { return glm::mix(_alpha, 0.f, glm::clamp(_f, 0.f, 1.f)); }

void FadeParticleTint(engine::ParticleSystem& _ps, float _f) {
    engine::Material& m = _ps.m_Material;
    // Materials differ in the property that holds their colour; _TintColor is preferred and _Color
    // is the fallback.
    const char* name = m.HasColor("_TintColor") ? "_TintColor" : "_Color";
    engine::Color c = m.GetColor(name, engine::Color::White());
    c.a = Towards0(c.a, _f);
    m.SetColor(name, c);
}

}  // namespace

// True while the feather still counts as uncollected. A tutorial feather never does, one without
// the scene flow does, and otherwise the saved record of the current stage decides.
bool RecolectablePluma::ExistCondition() const {
    if (m_Tutorial) return false;
    if (!Scenes::sharedInstance) return true;
    const auto [world, stage] = Scenes::sharedInstance->ActualLevel();
    return !AutoSaveController::SharedInstance().GetStageCollectableInfo(world, stage);
}

void RecolectablePluma::Awake() {
    // ExistCondition is false for a tutorial feather too, so the second test keeps that one from
    // turning half transparent.
    if (!ExistCondition() && !m_Tutorial) PlumaFantasma();
    // The feather of the run before a death is still flying home: this one waits hidden until it lands.
    if (m_ActualPlume && m_ActualPlume != this) entity().SetActive(false);
    // The slot is taken even when this feather has just been hidden, because the landing feather
    // finds it here to switch it on.
    m_ActualPlume = this;
}

void RecolectablePluma::Start() {
    // Without a LogicGame the player stays unset until OnTriggerEnter2D looks it up from the
    // collider that was touched.
    if (LogicGame::SharedInstance) m_Player = LogicGame::SharedInstance->m_Player;
    ParticulasNoCoger();
    // Kept enabled: contacts reach enabled behaviours only; the follow step waits for m_FollowPlayer instead.
}

void RecolectablePluma::OnDestroy() {
    // A feather that flew home is destroyed after its successor took the slot, so it may clear
    // only its own entry.
    if (m_ActualPlume == this) m_ActualPlume = nullptr;
}

void RecolectablePluma::PlumaFantasma() {
    m_ghost = true;
    if (engine::SpriteRenderer* sr = m_SpriteRenderer.get()) {
        engine::Color c = sr->color();
        c.a = 0.5f;
        sr->SetColor(c);
    }
}

void RecolectablePluma::QuitarTodasLasParticulas() {
    StopAll(m_ParticlesCogerFantasma);
    StopAll(m_ParticlesCoger);
    FadeAndStop(m_ParticlesFlotarFantasma);
    FadeAndStop(m_ParticlesFlotar);
}

void RecolectablePluma::PlayList(const std::vector<engine::Ref<engine::ParticleSystem>>& _list) {
    for (const auto& ref : _list) {
        engine::ParticleSystem* ps = ref.get();
        if (!ps) continue;
        // FadeAndStop leaves a gradient that ends at alpha 0; left on, it would also fade the
        // particles of the new run.
        ps->m_ColorOverLifetimeEnabled = false;
        if (ps->transform().parent() != &transform()) ps->transform().SetParent(&transform(), true);
        ps->Play();
    }
}

void RecolectablePluma::ParticulasNoCoger() {
    QuitarTodasLasParticulas();
    PlayList(ExistCondition() ? m_ParticlesFlotar : m_ParticlesFlotarFantasma);
}

void RecolectablePluma::ParticulasCoger() {
    QuitarTodasLasParticulas();
    PlayList(ExistCondition() ? m_ParticlesCoger : m_ParticlesCogerFantasma);
}

void RecolectablePluma::DoEffect() {
    SetEnabled(true);
    // A tutorial feather leaves the first flag false but sets the second, so the two together tell
    // the kinds of pickup apart.
    LevelProperties::RecolectableFlag = !m_Tutorial;
    LevelProperties::RecolectableFlag2 = true;
}

void RecolectablePluma::OnTriggerEnter2D(engine::Collider2D& _other) {
    // Ignoring contacts while following also keeps the dead listener from being added again at
    // every touch.
    if (m_FollowPlayer || !_other.entity().CompareTag("Player")) return;
    DoEffect();
    ParticulasCoger();
    if (SoundManager::SharedInstance) SoundManager::SharedInstance->PlaySound("TakeFeather", true);
    m_FollowPlayer = true;
    if (!m_Player) m_Player = _other.entity().GetComponentInParent<Player>(true);
    // The listener holds an engine reference instead of a bare pointer, since the player's event
    // can outlast this feather; once the feather is gone the call does nothing.
    if (Player* p = m_Player.get())
        p->onDeadEvent().AddListener([self = engine::Ref<RecolectablePluma>(this)] {
            if (RecolectablePluma* me = self.get()) me->OnPlayerDead();
        });
}

// Called after each change of position, so that the floating movement's pivot goes along with the
// feather.
void RecolectablePluma::SetPivot() {
    if (FloatingMovement* f = m_FloatingMovement.get()) {
        const glm::vec3 p = transform().position();
        f->pivotePosition(glm::vec2(p.x, p.y));
    }
}

void RecolectablePluma::FixedUpdate() {
    if (!m_FollowPlayer) return;
    Player* p = m_Player.get();
    if (!p) return;
    const glm::vec3 pos = transform().position();
    const glm::vec2 d = p->MiddlePosition() - glm::vec2(pos.x, pos.y);
    const float distance = glm::length(d);
    // At distance 0 there is no direction, and the division below would fail.
    if (distance <= 0.f) return;
    // Closes in fast when far and settles softly when near.
    const glm::vec2 step = (d / distance) * distance * distance * m_FollowSpeedFactor * engine::Time::fixedDeltaTime();
    // With a factor of 1 and a fixed step of 0.02 s, the feather moves 2 units when 10 away and
    // 0.02 when 1 away. Depth is kept.
    transform().SetPosition(glm::vec3(pos.x + step.x, pos.y + step.y, pos.z));
    SetPivot();
}

void RecolectablePluma::OnPlayerDead() {
    // Without the scene flow there is no reloaded stage to fly home into.
    if (!Scenes::sharedInstance) return;
    m_FollowPlayer = false;
    // Detached first, so that the feather moves to the other scene without its parent.
    transform().SetParent(nullptr, true);
    engine::SceneManager& sm = engine::Engine::Current()->scenes();
    // Into the world background scene, so that it outlives the reload of the stage scene.
    if (engine::Scene* active = sm.GetActiveScene(); active && active != entity().scene()) sm.MoveGameObjectToScene(entity(), *active);
    StartRoutine(GoToInitPosition());
}

engine::Routine RecolectablePluma::GoToInitPosition() {
    co_await engine::WaitSeconds{m_TimeWaitBeforeToReturn};
    // Read once before the flight. Without a floating movement, home is the place where the
    // feather already is.
    const glm::vec2 home2 = m_FloatingMovement ? m_FloatingMovement->initPosition() : glm::vec2(transform().position());
    const double start = engine::Time::time();
    for (;;) {
        const double elapsed = engine::Time::time() - start;
        if (m_TimeToReturn <= 0.f || elapsed >= m_TimeToReturn) break;
        const glm::vec3 pos = transform().position();
        const glm::vec3 home(home2, pos.z);
        // The blend starts from the current position, not from the starting point, so the shares
        // compound. For a 4 s return from 8 units away, a frame at 1 s leaves 6 units and a next
        // one at 2 s leaves 3.
        transform().SetPosition(glm::mix(pos, home, static_cast<float>(elapsed / m_TimeToReturn)));
        SetPivot();
        co_await engine::NextFrame{};
    }
    // The loop can end before the blend factor reaches 1, so the exact place is set here.
    transform().SetPosition(glm::vec3(home2, transform().position().z));
    SetPivot();
    // This has to happen before the feather destroys itself, or the hidden one would go on
    // waiting.
    if (m_ActualPlume && m_ActualPlume != this) m_ActualPlume->entity().SetActive(true);
    ParticulasNoCoger();
    engine::Destroy(&entity());
}

void RecolectablePluma::EndLevel() {
    // A feather that was not picked up keeps its look.
    if (m_FollowPlayer) Vanish(0.5f);
}

void RecolectablePluma::Vanish(float _TimeToVanish) { StartRoutine(VanishRoutine(_TimeToVanish)); }

engine::Routine RecolectablePluma::VanishRoutine(float _time) {
    const double start = engine::Time::time();
    const double end = start + _time;
    // Held as references because the routine spans many frames and a system may be destroyed
    // meanwhile.
    std::vector<engine::Ref<engine::ParticleSystem>> systems;
    for (engine::ParticleSystem* ps : entity().GetComponentsInChildren<engine::ParticleSystem>(true)) systems.emplace_back(ps);
    while (engine::Time::time() < end && _time > 0.f) {
        // The share of the fade time that has passed. Each frame multiplies the remaining alpha by
        // 1 - f, so at half time one frame halves it and the fade runs faster than a straight
        // line.
        const float f = static_cast<float>((engine::Time::time() - start) / _time);
        if (engine::SpriteRenderer* sr = entity().GetComponentInChildren<engine::SpriteRenderer>()) {
            engine::Color c = sr->color();
            c.a = Towards0(c.a, f);
            sr->SetColor(c);
        }
        for (const auto& ref : systems)
            if (engine::ParticleSystem* ps = ref.get()) FadeParticleTint(*ps, f);
        co_await engine::NextFrame{};
    }
    // Sets the final alpha of 0, also when a time of 0 or less skipped the loop.
    if (engine::SpriteRenderer* sr = entity().GetComponentInChildren<engine::SpriteRenderer>()) {
        engine::Color c = sr->color();
        c.a = 0.f;
        sr->SetColor(c);
    }
    for (const auto& ref : systems)
        if (engine::ParticleSystem* ps = ref.get()) FadeParticleTint(*ps, 1.f);
}

}  // namespace ozla
