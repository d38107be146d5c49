/*
 * Plays the ball's whole flight as one routine, started each time the object is enabled. Fly
 * raises the ball, waits, looks the player up through LogicGame, flies to her middle and only then
 * activates her. The ball goes back to the pool at the end, or right after the wait when there is
 * no player. While enabled it is registered in LogicGame as m_DeathMovement.
 */
#include "game/player/death_movement.hpp"

#include <glm/common.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/render/particle_system.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/effects/effect_pool.hpp"
#include "game/player/player.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/logic_game.hpp"

namespace ozla {

namespace {

void Sound(const char* _name) {
    if (SoundManager::SharedInstance) SoundManager::SharedInstance->PlaySound(_name, true);
}

}  // namespace

void DeathMovement::OnEnable() {
    if (LogicGame::SharedInstance) LogicGame::SharedInstance->m_DeathMovement = this;
    glm::vec3 p = transform().position();
    // A death far below the view starts the ball at the view's lower edge.
    const float floor = LevelProperties::downPosition();
    if (p.y < floor) {
        p.y = floor;
        transform().SetPosition(p);
    }
    // The trail is attached again on every enable because the end of Fly hands it over to the
    // pool. The zero local position centres it on the ball.
    if (engine::ParticleSystem* trail = m_Particles.get()) {
        trail->transform().SetParent(&transform(), false);
        trail->transform().SetLocalPosition(glm::vec3(0.f));
        trail->entity().SetActive(true);
    }
    StartRoutine(Fly());
}

void DeathMovement::OnDisable() {
    // Cleared only while it still points here, so a ball that registered later keeps its place.
    if (LogicGame::SharedInstance && LogicGame::SharedInstance->m_DeathMovement.Raw() == this)
        LogicGame::SharedInstance->m_DeathMovement.Reset();
}

engine::Routine DeathMovement::Fly() {
    if (m_Particles) m_Particles->Play();
    Sound("OzlaDeath");
    // Both moves lerp from where the ball is now with a growing fraction: fast at first, settling on the target.
    double start = engine::Time::time();
    double end = start + m_TimeUp;
    glm::vec3 target = transform().position() + glm::vec3(0.f, m_FirstTranslationDistance, 0.f);
    while (engine::Time::time() < end) {
        const float f = m_TimeUp > 0.f ? static_cast<float>((engine::Time::time() - start) / m_TimeUp) : 1.f;
        // The mix starts from the current position, so each frame covers a share of what is left:
        // with 1 unit to go, f = 0.25 leaves 0.75 and a following f = 0.5 leaves 0.375.
        transform().SetPosition(glm::mix(transform().position(), target, glm::clamp(f, 0.f, 1.f)));
        co_await engine::NextFrame{};
    }
    end = engine::Time::time() + m_TimeStandBye;
    while (engine::Time::time() < end) co_await engine::NextFrame{};

    // Looked up only after the wait, since the player of the reloaded stage is the one to fly to.
    Player* player = LogicGame::SharedInstance ? LogicGame::SharedInstance->m_Player.get() : nullptr;
    if (!player) {
        EffectPool::DestroyPoolObject(&entity());
        co_return;
    }
    Sound("MagicBall");
    start = engine::Time::time();
    end = start + m_GoToPlayerTime;
    const glm::vec2 mid = player->MiddlePosition();
    // The target is fixed once before the flight and keeps the ball's own z, so the ball stays at
    // its depth.
    target = glm::vec3(mid, transform().position().z);
    while (engine::Time::time() < end) {
        const float f = m_GoToPlayerTime > 0.f ? static_cast<float>((engine::Time::time() - start) / m_GoToPlayerTime) : 1.f;
        transform().SetPosition(glm::mix(transform().position(), target, glm::clamp(f, 0.f, 1.f)));
        co_await engine::NextFrame{};
    }
    // She may have gone with a scene change during the flight.
    player = LogicGame::SharedInstance ? LogicGame::SharedInstance->m_Player.get() : nullptr;
    if (player) {
        player->entity().SetActive(true);
        player->NoIntro();
    }
    if (engine::ParticleSystem* trail = m_Particles.get()) {
        // The trail leaves the ball before the ball itself is returned, so it is no longer a child
        // when that happens.
        EffectPool::SetPoolAsParent(&trail->entity());
        trail->Stop();
    }
    EffectPool::DestroyPoolObject(&entity());
}

}  // namespace ozla
