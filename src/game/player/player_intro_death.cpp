// Entering a stage, fading out at its exit, dying.
#include <cmath>

#include <glm/common.hpp>
#include <glm/ext/scalar_constants.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/effects/effect_manager.hpp"
#include "game/effects/effect_pool.hpp"
#include "game/level/ground_trigger.hpp"
#include "game/level/side_trigger.hpp"
#include "game/level/top_sliding_trigger.hpp"
#include "game/player/player.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/logic_game.hpp"
#include "game/progress/scenes.hpp"
#include "game/support/our_maths.hpp"

namespace ozla {

namespace {

// Whether she is still short of her start position along her facing.
bool ShortOf(float _x, float _target, bool _right) { return _right ? _x < _target : _x > _target; }

}  // namespace

void Player::StartIntro() {
    if (LogicGame::SharedInstance && LogicGame::SharedInstance->m_DeathMovement) {
        // The death ball brings her back; until then she waits hidden at her start position.
        entity().SetActive(false);
        // No intro is played on this path, yet listeners still get the end-of-intro event and she
        // is placed at her start position.
        EndIntro();
        return;
    }
    // Without listeners nothing is changed, m_Dying included. With them, the intro they run has to
    // reach EndIntro, as that is what lowers the flag again.
    if (m_IntroEvent.GetPersistentEventCount() > 0) {
        GotToIntroPosition();
        m_PlayerPrivateProperties.m_Dying = true;
        m_IntroEvent.Invoke();
    }
}

void Player::GotToIntroPosition() {
    // Not a real death: the raised flag makes Die return early, so CheckFall cannot kill her
    // during the entrance, for instance while a jump intro starts below the ground.
    m_PlayerPrivateProperties.m_Dying = true;
    engine::Entity* point = m_IntroProperties.m_IntroPoint.get();
    if (!point) {
        engine::Log::Warning("Player '" + entity().name() + "' has no intro point; she starts where she stands");
        return;
    }
    // Detached so that it no longer moves with whatever carried it.
    point->transform().SetParent(nullptr, true);
    transform().SetPosition(point->transform().position());
}

void Player::WalkIntro() {
    // Set before the 0.2 s wait so that taps are ignored during the pause too. EndIntro leaves it
    // set.
    m_PlayerPrivateProperties.m_ControlBlocked = true;
    StartRoutine(OurMaths::WaitAndDo(0.2f, [this] { StartRoutine(WalkIntroRoutine()); }, false));
}

void Player::JumpIntro() {
    m_PlayerPrivateProperties.m_ControlBlocked = true;
    StartRoutine(OurMaths::WaitAndDo(0.2f, [this] { StartRoutine(JumpIntroRoutine()); }, false));
}

engine::Routine Player::WalkIntroRoutine() {
    const bool right = m_PlayerPrivateProperties.m_IsDirectionRight;
    // Ends at once if she is already at or past the target. The last step may overshoot, which
    // EndIntro corrects by placing her exactly.
    while (ShortOf(transform().position().x, m_IntroProperties.m_InitPosition.x, right)) {
        Run();
        co_await engine::NextFrame{};
    }
    SetAnimBool("Move", false);
    EndIntro();
}

engine::Routine Player::JumpIntroRoutine() {
    const bool right = m_PlayerPrivateProperties.m_IsDirectionRight;
    const glm::vec3 start = transform().position();
    const glm::vec3 target = m_IntroProperties.m_InitPosition;
    // Signed, so that the progress below runs from 0 to 1 in both directions: from 0 to 4 at x = 1
    // it is -1 / -4, and from 4 to 0 at x = 3 it is 1 / 4, both 0.25.
    const float span = start.x - target.x;
    SetAnimBool("Grounded", false);
    while (ShortOf(transform().position().x, target.x, right)) {
        glm::vec3 p = transform().position();
        const float x = p.x + m_PlayerPublicProperties.m_Velocity * 0.8f * engine::Time::deltaTime() * (right ? 1.f : -1.f);
        // The sine below starts at three quarters of a turn (-1), passes the target height at f =
        // 1/3, peaks at f = 2/3 and is back at 0 after one and a half turns.
        const float f = span != 0.f ? (start.x - x) / span : 1.f;
        // Starts a unit below the start height, peaks a unit above it and lands on it at f = 1.
        const float y = target.y + std::sin((f * 0.75f + 0.75f) * 2.f * glm::pi<float>());
        transform().SetPosition(glm::vec3(x, y, p.z));
        // The path is drawn, not simulated: gravity must not build up speed meanwhile.
        if (m_RigidBody) m_RigidBody->SetVelocity(glm::vec2(0.f));
        co_await engine::NextFrame{};
    }
    SetAnimBool("Move", false);
    EndIntro();
}

void Player::NoIntro() { EndIntro(); }

void Player::EndIntro() {
    // The flag and the position are settled before the event, so its listeners find her in place
    // and able to die.
    m_PlayerPrivateProperties.m_Dying = false;
    transform().SetPosition(m_IntroProperties.m_InitPosition);
    m_IntroProperties.m_OnEndIntroEvent.Invoke();
}

// A walk intro under way heads for the new point at once, while a jump intro keeps the target it
// copied at its start; EndIntro uses the new point for both.
void Player::ResetInitPosition() { m_IntroProperties.m_InitPosition = transform().position(); }

void Player::Vanish(float _TimeToVanish) { StartRoutine(VanishRoutine(_TimeToVanish)); }

engine::Routine Player::VanishRoutine(float _TimeToVanish) {
    const double start = engine::Time::time();
    const double end = start + _TimeToVanish;
    for (;;) {
        // Fetched anew each frame, because the renderer may disappear while the routine is
        // suspended.
        engine::SpriteRenderer* sr = m_PlayerPrivateProperties.m_SpriteRenderer.get();
        if (!sr) co_return;
        // Reads back the alpha written last frame, so the shares multiply. Over 1 s with frames
        // every 0.25 s, an alpha of 1 goes to 0.75, 0.375, about 0.09 and then 0, so the curve
        // depends on the frame rate.
        engine::Color c = sr->color();
        const double now = engine::Time::time();
        // A zero or negative duration hides her at once and never reaches the division below.
        if (now >= end || _TimeToVanish <= 0.f) {
            c.a = 0.f;
            sr->SetColor(c);
            co_return;
        }
        // Each frame closes a growing share of what is left: most of the fade happens early.
        c.a = glm::mix(c.a, 0.f, glm::clamp(static_cast<float>((now - start) / _TimeToVanish), 0.f, 1.f));
        sr->SetColor(c);
        co_await engine::NextFrame{};
    }
}

void Player::CheckFall() {
    engine::Entity* limit = m_FallLimit.get();
    // Without a fall limit in the scene she cannot die by falling. While she stays below it this
    // calls Die on each step, and the m_Dying guard there absorbs the repeats.
    if (limit && transform().position().y < limit->transform().position().y) Die();
}

void Player::Die() {
    auto& priv = m_PlayerPrivateProperties;
    if (priv.m_Dying) return;
    RemoveParticles();
    m_OnDeadEvent.Invoke();
    m_OnDeadEvent.RemoveAllListeners();
    priv.m_Dying = true;
    if (AnalyticsManager::sharedInstance) AnalyticsManager::sharedInstance->SetDeads(AnalyticsManager::sharedInstance->Deads() + 1);
    if (!Scenes::sharedInstance) {
        // A stage opened on its own: reload it directly, without the ball.
        Scenes::ReloadScenes();
        return;
    }
    // Made before the scene is reset, while her position is still the place where she died.
    SpawnDeathMovement();
    Scenes::sharedInstance->ResetScene();
}

void Player::FakeDie() { SpawnDeathMovement(); }

void Player::SpawnDeathMovement() {
    const engine::Entity* proto = m_DeathMovementPrefab.Prototype();
    // A missing template is logged and skipped, so Die still goes on to reset the scene.
    if (!proto) {
        engine::Log::Error("Player '" + entity().name() + "': the death effect template '" + m_DeathMovementPrefab.path + "' is missing");
        return;
    }
    engine::Entity* ball = EffectPool::CreateObject(proto, transform().position(), proto->transform().rotation(), false);
    if (ball) ball->SetActive(true);
}

void Player::RemoveParticles() {
    if (m_TriggersAndColliders.m_LeftTrigger) m_TriggersAndColliders.m_LeftTrigger->RemoveAllChilds(true);
    if (m_TriggersAndColliders.m_RightTrigger) m_TriggersAndColliders.m_RightTrigger->RemoveAllChilds(true);
    if (m_TriggersAndColliders.m_TopSlidingTrigger) m_TriggersAndColliders.m_TopSlidingTrigger->RemoveAllChilds(true);
    if (m_TriggersAndColliders.m_GroundTrigger) m_TriggersAndColliders.m_GroundTrigger->RemoveAllChilds(true);
    // The list is left as it is; ExitMoveAnimation is what empties it, so entries switched off
    // here may be stopped again there.
    for (auto it = m_ParticlesSystem.rbegin(); it != m_ParticlesSystem.rend(); ++it) {
        engine::ParticleSystem* ps = it->get();
        if (!ps) continue;
        ps->entity().SetActive(false);
        ps->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    }
}

void Player::OnDestroy() {
    RemoveParticles();
    // Another player may have proclaimed herself in the meantime, and her entry must survive this
    // one's destruction.
    if (LogicGame::SharedInstance && LogicGame::SharedInstance->m_Player.Raw() == this) LogicGame::SharedInstance->m_Player.Reset();
}

}  // namespace ozla
