#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite_ref.hpp"
#include "engine/ui/event_handlers.hpp"
#include "game/shared/shared_types.hpp"

namespace engine {
class Entity;
class Image;
class Text;
}  // namespace engine

namespace ozla {

class MapPopUpController;

/// One extra-stage button: its number, its difficulty's colour when unlocked, its feather once passed; a tap
/// opens the stage pop-up. Selected, it rises and stays raised, with its ring when keys or a pad drive the menus.
class DeruzeBoxButtonController : public engine::Behaviour, public engine::ISelectHandler, public engine::IDeselectHandler {
public:
    engine::SpriteRef m_buttonEasySprite;
    engine::SpriteRef m_buttonMiddleSprite;
    engine::SpriteRef m_buttonHardSprite;
    engine::SpriteRef m_disabledSprite;
    engine::Ref<engine::Text> m_stageText;
    /// The button's own image.
    engine::Ref<engine::Image> m_sprite;
    engine::Ref<engine::Image> m_featherImage;
    engine::Ref<engine::Entity> m_Selector;
    int m_stage = 0;
    int m_world = 0;
    engine::Ref<MapPopUpController> m_popup;
    Difficulty m_difficulty = Difficulty::easy;
    bool m_isUnlock = false;
    bool m_isPassed = false;
    bool m_isCollectableObtained = false;
    bool m_Selectable = false;

    int Stage() const { return m_stage; }
    int World() const { return m_world; }
    /// Unlocked and in an open group: the selection may rest on it and a tap opens its stage.
    bool Selectable() const { return m_Selectable; }

    /// Sets the button up; the first stage of a world is unlocked (and saved) as soon as its button is built.
    void SetValues(bool _isUnlock, bool _selectable, bool _isPassed, bool _isCollectableObtained, int _world, int _stage,
                   Difficulty _difficulty, const engine::Ref<MapPopUpController>& _popup);
    /// Opens the pop-up on this stage (bound to the button).
    void LoadPopUp();

    void Start() override;
    void OnSelect(engine::BaseEventData* _e) override;
    void OnDeselect(engine::BaseEventData* _e) override;

private:
    void ShowSelected(bool _selected);
    bool m_selected = false;
};

}  // namespace ozla
