#pragma once
#include <functional>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite_ref.hpp"

namespace engine {
class Image;
}

namespace ozla {

/// The feather icon of the pause screen and the map pop-up: collected (violet in story worlds, green in the
/// others) or not, as the save and the running stage have it.
class FeatherPauseController : public engine::Behaviour {
public:
    engine::SpriteRef m_NoFeatherImage;
    engine::SpriteRef m_VioletFeather;
    engine::SpriteRef m_GreenFeather;
    bool m_isPausePanel = false;
    engine::Ref<engine::Image> m_image;

    /// The stage a screen other than the running stage shows (the map pop-up sets it): answers true and fills
    /// (world, stage), or false to use the running stage.
    static std::function<bool(int&, int&)> shownStage;

    /// Sets the sprite for the stage it shows; nothing without a Scenes instance.
    void Refresh();

    void OnEnable() override;
};

}  // namespace ozla
