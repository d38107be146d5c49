/*
 * Switches an ability icon on or off, or runs its Animator for two seconds of unscaled time and
 * then disables it again.
 */
#include "game/ui/hud/abilities_controller.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"

namespace ozla {

void AbilitiesController::Start() {
    entity().SetActive(true);
    if (engine::Animator* a = m_animator.get()) a->SetEnabled(false);
}

void AbilitiesController::ActiveAbility(bool _value) {
    if (engine::Image* img = m_image.get()) img->entity().SetActive(_value);
    else engine::Log::Warning("AbilitiesController on '" + entity().name() + "': no icon image");
}

void AbilitiesController::ActiveAbilityAnimation(bool _value) {
    if (engine::Image* img = m_image.get()) img->entity().SetActive(true);
    engine::Animator* a = m_animator.get();
    if (!a) return;
    a->SetEnabled(true);
    a->SetInteger("active", _value ? 1 : 2);
    // A call during a running animation must stop the old routine first. Otherwise both routines
    // would add each frame's time to m_timer and the two seconds would be over in about one.
    m_animationCoroutine.Stop();
    m_timer = 0.f;
    if (isActiveAndEnabled()) m_animationCoroutine = StartRoutine(PlayAnimation());
}

engine::Routine AbilitiesController::PlayAnimation() {
    while (m_timer < 2.f) {
        co_await engine::NextFrame{};
        m_timer += engine::Time::unscaledDeltaTime();
    }
    // The icon stays on the animation's last frame.
    if (engine::Animator* a = m_animator.get()) a->SetEnabled(false);
    m_timer = 0.f;
}

}  // namespace ozla
