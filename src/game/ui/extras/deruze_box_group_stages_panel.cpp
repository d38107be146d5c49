/*
 * Runs one row of extra-stage buttons and decides whether its feather threshold is met. The scroll
 * view controller creates the row, gives it an index and a parent, and then adds the buttons. That
 * order matters: the threshold depends on both values, and each button is handed the lock state
 * when it is added.
 */
#include "game/ui/extras/deruze_box_group_stages_panel.hpp"

#include <algorithm>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/ui/extras/deruze_box_button_controller.hpp"
#include "game/ui/extras/deruze_box_scroll_view_controller.hpp"

namespace ozla {

// Has to run before the first AddStageButton, or it would drop buttons already recorded.
void DeruzeBoxGroupStagesPanel::Awake() { m_buttons.clear(); }

void DeruzeBoxGroupStagesPanel::Start() {
    if (engine::Text* text = m_totalFeathersText.get()) text->SetText(std::to_string(Threshold()));
    if (engine::Image* lace = m_laceImage.get()) lace->entity().SetActive(!CheckIfNotLocked());
}

// With 10 initial feathers and a factor of 5, group 1 needs 15 and group 2 needs 20; group 0 skips
// the initial amount too. Without a parent the threshold is just the index.
int DeruzeBoxGroupStagesPanel::Threshold() const {
    if (m_index == 0) return 0;
    const DeruzeBoxScrollViewController* parent = m_parentPanel.get();
    const int initial = parent ? parent->InitialFeathers() : 0;
    const int factor = parent ? parent->FeathersFactor() : 1;
    return m_index * factor + initial;
}

bool DeruzeBoxGroupStagesPanel::CheckIfNotLocked() const {
    return AutoSaveController::SharedInstance().GetTotalFeathersDeruzeBox() >= Threshold();
}

void DeruzeBoxGroupStagesPanel::AddStageButton(int _world, int _stage, Difficulty _difficulty, const engine::Ref<MapPopUpController>& _popup) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    engine::Entity* parent = m_horizontalLayout ? m_horizontalLayout.get() : &entity();
    engine::Entity* copy = e->Instantiate(m_stageButtonPrefab, &parent->transform());
    DeruzeBoxButtonController* button = copy ? copy->GetComponent<DeruzeBoxButtonController>() : nullptr;
    // A copy without the button component is destroyed again, so no dead entity stays in the row.
    if (!button) {
        engine::Log::Error("extra stages: the stage-button template '" + m_stageButtonPrefab.path + "' gives no DeruzeBoxButtonController");
        if (copy) engine::Destroy(copy);
        return;
    }
    const AutoSaveController& save = AutoSaveController::SharedInstance();
    // The save is read once here; the button gets the values as they stand at this moment.
    button->SetValues(save.GetStageUnlockInfo(_world, _stage), CheckIfNotLocked(), save.GetStagePassedInfo(_world, _stage),
                      save.GetStageCollectableInfo(_world, _stage), _world, _stage, _difficulty, _popup);
    m_buttons.emplace_back(button);
}

// A button that is not in this group is left alone, not destroyed. Removing one moves the later
// buttons down a position, which changes what GetStageButton returns for their old indices.
void DeruzeBoxGroupStagesPanel::RemoveStageButton(DeruzeBoxButtonController* _button) {
    if (!_button) return;
    const auto found = std::find_if(m_buttons.begin(), m_buttons.end(), [&](const auto& _b) { return _b.Raw() == _button; });
    if (found == m_buttons.end()) return;
    m_buttons.erase(found);
    engine::Destroy(&_button->entity());
}

// The index is the position in the order of adding; the scroll view asks with the stage number
// modulo 5.
DeruzeBoxButtonController* DeruzeBoxGroupStagesPanel::GetStageButton(int _index) const {
    if (_index < 0 || _index >= static_cast<int>(m_buttons.size())) return nullptr;
    return m_buttons[static_cast<std::size_t>(_index)].get();
}

void DeruzeBoxGroupStagesPanel::SetPanelParent(DeruzeBoxScrollViewController* _parent) { m_parentPanel = _parent; }

}  // namespace ozla
