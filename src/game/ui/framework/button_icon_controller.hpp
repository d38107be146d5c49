#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite_ref.hpp"

namespace engine {
class Image;
}

namespace ozla {

/// Shows the keyboard or the gamepad glyph on its image: the gamepad one once a named gamepad is connected.
class ButtonIconController : public engine::Behaviour {
public:
    engine::SpriteRef m_keyboardIcon;
    engine::SpriteRef m_gamepadIcon;
    engine::Ref<engine::Image> m_Image;

    void Awake() override;
    void OnEnable() override;
};

}  // namespace ozla
