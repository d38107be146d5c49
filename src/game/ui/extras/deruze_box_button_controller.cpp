#include "game/ui/extras/deruze_box_button_controller.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/entity.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/ui/map/map_pop_up_controller.hpp"

namespace ozla {

void DeruzeBoxButtonController::Start() {
    // The opening selection may have come before this button's first frame.
    if (engine::Entity* selector = m_Selector.get()) selector->SetActive(m_selected && !engine::Application::isTouchUi());
}

void DeruzeBoxButtonController::OnSelect(engine::BaseEventData*) { ShowSelected(true); }

void DeruzeBoxButtonController::OnDeselect(engine::BaseEventData*) { ShowSelected(false); }

void DeruzeBoxButtonController::ShowSelected(bool _selected) {
    m_selected = _selected;
    // The ring is for keys and pads, as on the map; a touch needs no marker of where it is.
    if (engine::Entity* selector = m_Selector.get()) selector->SetActive(_selected && !engine::Application::isTouchUi());
    engine::Animator* animator = entity().GetComponent<engine::Animator>();
    if (!animator) return;
    animator->SetBool("Selected", _selected);
    // A greeting bounce not played yet would come after the button sinks back; it is stale by then.
    if (_selected) animator->ResetTrigger("Animate");
}

void DeruzeBoxButtonController::SetValues(bool _isUnlock, bool _selectable, bool _isPassed, bool _isCollectableObtained, int _world,
                                          int _stage, Difficulty _difficulty, const engine::Ref<MapPopUpController>& _popup) {
    m_isUnlock = _isUnlock;
    m_isPassed = _isPassed;
    m_isCollectableObtained = _isCollectableObtained;
    m_world = _world;
    m_stage = _stage;
    m_difficulty = _difficulty;
    m_popup = _popup;
    // The first stage of every extra-stage world opens as soon as its button is built. The selectable flag is
    // decided after that, so a first visit can rest the selection on it. Building a screen is no progress: the
    // save's last-unlocked mark (what the main menu's Continue and the map go by) stays on the story.
    if (_stage == 0 && !m_isUnlock) {
        m_isUnlock = true;
        AutoSaveController::SharedInstance().UnlockStageKeepingMark(_world, 0, true);
    }
    m_Selectable = m_isUnlock && _selectable;

    if (engine::Text* label = m_stageText.get()) label->SetText(std::to_string(_stage + 1));
    engine::Image* feather = m_featherImage.get();
    if (m_isPassed) {
        if (feather) feather->entity().SetActive(m_isCollectableObtained);
    } else {
        if (feather) feather->entity().SetActive(false);
        if (m_isUnlock) {
            if (engine::Animator* animator = entity().GetComponent<engine::Animator>()) animator->SetTrigger("Animate");
            if (engine::Image* image = m_sprite.get()) image->SetColor(engine::Color::White());
        }
    }
    engine::Image* image = m_sprite.get();
    if (image) {
        switch (m_isUnlock ? m_difficulty : static_cast<Difficulty>(-1)) {
            case Difficulty::easy: image->SetSprite(m_buttonEasySprite); break;
            case Difficulty::middle: image->SetSprite(m_buttonMiddleSprite); break;
            case Difficulty::hard: image->SetSprite(m_buttonHardSprite); break;
            default: image->SetSprite(m_disabledSprite); break;
        }
    }
    // A stage of a group still locked stays out of reach of keys and pads too, not only behind the lace.
    if (engine::Button* button = entity().GetComponent<engine::Button>()) button->SetInteractable(m_Selectable);
}

void DeruzeBoxButtonController::LoadPopUp() {
    MapPopUpController* popup = m_popup.get();
    if (!popup || !m_Selectable) return;
    if (engine::Animator* animator = entity().GetComponent<engine::Animator>()) animator->SetTrigger("Pressed");
    popup->SetValues(m_world, m_stage);
    popup->ShowPopUp(true);
}

}  // namespace ozla
