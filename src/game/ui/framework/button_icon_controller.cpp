#include "game/ui/framework/button_icon_controller.hpp"

#include "engine/core/entity.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/image.hpp"

namespace ozla {

void ButtonIconController::Awake() { m_Image = GetComponent<engine::Image>(); }

void ButtonIconController::OnEnable() {
    engine::Image* image = m_Image.get();
    if (!image) return;
    // A pad slot that reports no name is no pad to show glyphs for.
    const std::vector<std::string> pads = engine::Input::GetJoystickNames();
    const engine::SpriteRef& icon = (pads.empty() || pads.front().empty()) ? m_keyboardIcon : m_gamepadIcon;
    image->SetSprite(icon);
    image->SetEnabled(!icon.empty());
}

}  // namespace ozla
