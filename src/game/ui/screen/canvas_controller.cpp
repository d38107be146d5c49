/*
 * Decides once, at wake-up: a canvas whose flag matches the running flavour is switched on, any
 * other is hidden and destroyed.
 */
#include "game/ui/screen/canvas_controller.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/platform/screen.hpp"

namespace ozla {

void CanvasController::Awake() {
    const bool standAloneInUse = !engine::Application::isTouchUi();
    if (m_isStandAlone == standAloneInUse) {
        entity().SetActive(true);
        return;
    }
    entity().SetActive(false);
    engine::Destroy(&entity());
}

}  // namespace ozla
