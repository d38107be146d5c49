/*
 * Turns the screen position of each current touch into a world point through the stage camera and
 * moves the configured particle systems there. The phase of the touch then decides whether they
 * start or stop. Awake claims the shared pointer and OnDestroy gives it up.
 */
#include "game/effects/touch_particles.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "game/level/stage_camera.hpp"
#include "game/support/shared_instance.hpp"

namespace ozla {

TouchParticles* TouchParticles::sharedInstance = nullptr;

void TouchParticles::Awake() {
    ClaimSharedInstance(sharedInstance, *this, {.removeEntity = false});
}

void TouchParticles::OnDestroy() {
    // Destroying a second instance must not clear the pointer of the one that holds it.
    if (sharedInstance == this) sharedInstance = nullptr;
}

void TouchParticles::Update() {
    if (!m_isActive) return;
    const std::vector<engine::Touch>& touches = engine::Input::touches();
    if (touches.empty()) return;
    // The camera that shows the stage: it follows her, the backdrop's camera does not.
    const engine::Camera* camera = StageCamera::ViewCamera();
    if (!camera) {
        static bool warned = false;
        if (!warned) engine::Log::Warning("TouchParticles: no camera to place the finger particles with");
        warned = true;
        return;
    }
    for (const engine::Touch& touch : touches) {
        const glm::vec3 world = camera->ScreenToWorldPoint(glm::vec3(touch.position, 0.f));
        // The camera only supplies x and y; depth stays at -1 for each touch.
        l_Pos = glm::vec3(world.x, world.y, -1.f);
        for (const engine::Ref<engine::ParticleSystem>& ref : m_ParticleSystem) {
            engine::ParticleSystem* ps = ref.get();
            if (!ps) continue;
            // Moved before Play, so emission starts at the finger. Several touches move the same
            // systems, so the last one in the list sets their final place.
            ps->transform().SetPosition(l_Pos);
            if (touch.phase == engine::TouchPhase::Began) ps->Play(true);
            else if (touch.phase == engine::TouchPhase::Ended) ps->Stop(true, engine::ParticleStopBehavior::StopEmitting);
        }
    }
}

}  // namespace ozla
