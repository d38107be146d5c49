#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite_ref.hpp"

namespace engine {
class Entity;
class Image;
class Text;
}  // namespace engine

namespace ozla {

class AbilitiesPanelController;

/// The stage pop-up of the world map and of the extra-stage selection: the world's name with the stage number,
/// the stage's abilities and its feather; its accept button enters the stage through the dissolve overlay.
/// Shared instance while it lives; a second live pop-up removes its entity.
class MapPopUpController : public engine::Behaviour {
public:
    /// The live pop-up, or null (also once its scene is gone).
    static MapPopUpController* sharedInstance;
    /// sharedInstance unless it is being destroyed.
    static MapPopUpController* Shared();

    int m_world = 0;
    int m_stage = 0;
    /// Title label; carries a LocalizationText whose group holds the world names.
    engine::Ref<engine::Text> m_TittleText;
    engine::Ref<AbilitiesPanelController> m_abilitiesPanel;
    engine::Ref<engine::Entity> m_feather;
    /// Index of the map point that opened the pop-up; -1 from anywhere else.
    int m_Index = -1;
    /// Optional: the feather's image and its looks, so it tells whether the stage's feather was taken (violet in
    /// a story world, green elsewhere).
    engine::Ref<engine::Image> m_featherImage;
    engine::SpriteRef m_VioletFeather;
    engine::SpriteRef m_GreenFeather;
    engine::SpriteRef m_NoFeatherImage;

    int World() const { return m_world; }
    int Stage() const { return m_stage; }

    /// Shows stage (`_world`, `_stage`): title, abilities and feather.
    void SetValues(int _world, int _stage);
    /// Shows (with "PCMoveCursor") or hides (with "Cancel") the pop-up.
    void ShowPopUp(bool _value);
    /// Enters the stage shown: remembers the map point and the stage for the way back, then sweeps to it.
    void LoadScene();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ozla
