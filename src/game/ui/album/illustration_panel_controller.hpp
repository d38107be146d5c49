#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Entity;
class ParticleSystem;
class Text;
}  // namespace engine

namespace ozla {

class PictureTextController;

/// One photo slot of the album: locked (padlock and the feathers still missing) until the story feathers reach its
/// need, then its picture and localized name, with a sparkle until it has been opened once.
class IllustrationPanelController : public engine::Behaviour {
public:
    /// Feathers the photo needs; 0 marks the photo of the game completed at 100 %.
    int m_totalFeathers = 0;
    /// The photo's name key: its name is "photoalbum_<key>_name", its zoom texts "_title" and "_body".
    std::string m_namePicture;
    engine::Ref<engine::Entity> m_nameText;
    engine::Ref<engine::Entity> m_lockImage;
    /// The thumbnail; its image's sprite is the photo.
    engine::Ref<engine::Entity> m_illustrationImage;
    engine::Ref<engine::Text> m_actualFeathersText;
    engine::Ref<engine::Text> m_maxFeathersText;
    engine::Ref<PictureTextController> m_pictureTextPanel;
    /// Optional: the sparkle of a photo not opened yet.
    engine::Ref<engine::ParticleSystem> m_particle;
    /// Optional: the selection highlight.
    engine::Ref<engine::Entity> m_Selector;
    /// The photo's record id, from its need (-1 for a need that gives none).
    int m_id = -1;

    /// Opens the zoom view on this photo (bound to the slot's button); nothing while locked or already zoomed.
    void LoadPictureText();
    void ActiveSelector(bool _value);
    bool IsUnlocked() const { return m_unlocked; }

    void Awake() override;
    void Start() override;

private:
    void RemoveSparkle();
    void ShowName();
    bool m_unlocked = false;
};

}  // namespace ozla
