#include "game/ui/screen/orientation_switcher.hpp"

#include "engine/core/entity.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/progress/level_properties.hpp"

namespace ozla {

namespace {
void Show(const engine::Ref<engine::Entity>& _e, bool _on) {
    if (engine::Entity* e = _e.get()) e->SetActive(_on);
}
}  // namespace

void OrientationSwitcher::ToVertical() {
    Show(m_Horizontal, false);
    Show(m_Vertical, true);
}

void OrientationSwitcher::ToHorizontal() {
    Show(m_Vertical, false);
    Show(m_Horizontal, true);
}

void OrientationSwitcher::OnEnable() {
    // Outside a stage (no stage set up) the entities stay as the scene has them.
    if (const LevelProperties* level = LevelProperties::sharedInstance) level->m_IsVertical ? ToVertical() : ToHorizontal();
}

void DeativeOnTouchScreen::Update() {
    if (OwnInputManager::sharedInstance && OwnInputManager::sharedInstance->OnTouch()) entity().SetActive(false);
}

}  // namespace ozla
