/*
 * On creation, switches off the entities listed for the other flavour and leaves those of its own
 * untouched.
 */
#include "game/ui/main_menu/gui_flavour.hpp"

#include "engine/core/entity.hpp"
#include "engine/platform/screen.hpp"

namespace ozla {

void GuiFlavour::Awake() {
    const bool touch = engine::Application::isTouchUi();
    for (const auto& e : touch ? m_desktopOnly : m_touchOnly)
        if (engine::Entity* entity = e.get()) entity->SetActive(false);
}

}  // namespace ozla
