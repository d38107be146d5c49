#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite_ref.hpp"

namespace engine {
class Entity;
class Image;
class Text;
}  // namespace engine

namespace ozla {

/// The album's zoom view: one photo at full size with its localized title and body text over it.
class PictureTextController : public engine::Behaviour {
public:
    /// Rich-text labels; the LocalizationText beside each gives the table group its text comes from.
    engine::Ref<engine::Text> m_titleText;
    engine::Ref<engine::Text> m_bodyText;
    engine::Ref<engine::Image> m_photoImage;
    /// Holds the texts, so they can be hidden to see the whole photo.
    engine::Ref<engine::Entity> m_textPanel;

    /// Fills the view with photo `_key` ("photoalbum_<key>_title" and "_body") and `_image`, and shows it.
    void ZoomImage(const std::string& _key, const engine::SpriteRef& _image);
    void ShowPhotoText(bool _value);
    void Close();
    /// The view is up.
    bool IsOpen() const;
};

}  // namespace ozla
