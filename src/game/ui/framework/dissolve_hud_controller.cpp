/*
 * Fades the images under an entity out or in, with one handle shared by both directions so that a
 * new fade replaces the old. Each step compares with the image's present alpha, so a fade reversed
 * halfway goes on from there without a jump: an image at 0.4 holds until the fade-in passes 0.4.
 */
#include "game/ui/framework/dissolve_hud_controller.hpp"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/anim/animator.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"

namespace ozla {

void DissolveHUDController::DissolveHUD() {
    if (!entity().activeSelf() || !isActiveAndEnabled()) return;
    // Two fades at once would fight over the alpha, the last to end winning.
    m_hudCoroutine.Stop();
    m_hudCoroutine = StartRoutine(DissolveHud());
}

void DissolveHUDController::UnsolveHUD() {
    // Stopping comes before the activity check, so a running fade-out ends even if no fade-in can
    // start.
    m_hudCoroutine.Stop();
    if (!isActiveAndEnabled()) return;
    m_hudCoroutine = StartRoutine(UnsolveHud());
}

engine::Routine DissolveHUDController::DissolveHud() {
    float timer = 0.f;
    do {
        timer += engine::Time::unscaledDeltaTime();
        const float a = glm::mix(1.f, 0.f, std::clamp(timer, 0.f, 1.f));
        // Gathered at every step: icons may come and go during the fade.
        for (engine::Image* img : entity().GetComponentsInChildren<engine::Image>()) {
            // An animator left on could write its own alpha over the fade.
            if (engine::Animator* anim = img->GetComponent<engine::Animator>()) anim->SetEnabled(false);
            img->SetAlpha(std::min(img->alpha(), a));
        }
        timer += engine::Time::deltaTime();
        co_await engine::NextFixedStep{};
    } while (timer < 1.f);
}

engine::Routine DissolveHUDController::UnsolveHud() {
    float timer = 0.f;
    do {
        timer += engine::Time::unscaledDeltaTime();
        const float a = glm::mix(0.f, 1.f, std::clamp(timer, 0.f, 1.f));
        for (engine::Image* img : entity().GetComponentsInChildren<engine::Image>()) img->SetAlpha(std::max(img->alpha(), a));
        timer += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    } while (timer < 1.f);
    // Only a fade-in that runs to its end gets here; one stopped earlier leaves the animators off.
    for (engine::Image* img : entity().GetComponentsInChildren<engine::Image>())
        if (engine::Animator* anim = img->GetComponent<engine::Animator>()) anim->SetEnabled(true);
}

}  // namespace ozla
