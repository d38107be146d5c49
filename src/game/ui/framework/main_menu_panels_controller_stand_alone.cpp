/*
 * Keeps the history of open menu panels in a vector whose back is the panel on screen, and starts
 * the fades that pushes and pops call for. Refs to destroyed panels can linger in it, so they are
 * dropped before the stack is counted or indexed for a change. Closing the top takes a round trip:
 * the stack asks the panel to fade out, and the panel calls back to be popped and to have the one
 * below revealed.
 */
#include "game/ui/framework/main_menu_panels_controller_stand_alone.hpp"

#include <algorithm>

#include "engine/core/entity.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/framework/panels_animation.hpp"

namespace ozla {

MainMenuPanelsController_StandAlone* MainMenuPanelsController_StandAlone::sharedInstance = nullptr;

void MainMenuPanelsController_StandAlone::Awake() {
    // The IsAlive test lets a new instance take over from one that is already being destroyed.
    if (!sharedInstance || !sharedInstance->IsAlive()) sharedInstance = this;
    m_panels.clear();
}

void MainMenuPanelsController_StandAlone::OnDestroy() {
    if (sharedInstance == this) sharedInstance = nullptr;
}

void MainMenuPanelsController_StandAlone::Prune() {
    std::erase_if(m_panels, [](const engine::Ref<PanelsAnimation>& _p) { return !_p; });
}

PanelsAnimation* MainMenuPanelsController_StandAlone::Top() const {
    // A const method can't prune, so dead refs are stepped over from the back.
    for (auto it = m_panels.rbegin(); it != m_panels.rend(); ++it)
        if (PanelsAnimation* p = it->get()) return p;
    return nullptr;
}

std::size_t MainMenuPanelsController_StandAlone::Count() const {
    return static_cast<std::size_t>(std::count_if(m_panels.begin(), m_panels.end(), [](const auto& _p) { return static_cast<bool>(_p); }));
}

void MainMenuPanelsController_StandAlone::AddPanel(PanelsAnimation* _newPanel) {
    if (!_newPanel) return;
    Prune();
    m_panels.emplace_back(_newPanel);
    if (m_panels.size() < 2) return;
    // Only a panel on screen goes; toggling would bring a hidden one back.
    PanelsAnimation* below = m_panels[m_panels.size() - 2].get();
    // A panel pushed twice in a row is also the one below, and without the identity test it would
    // fade itself out. Passing false keeps the covered panel on the stack to return to.
    if (below && below != _newPanel && below->IsShown()) below->FadeOutAnimation(false);
}

void MainMenuPanelsController_StandAlone::RemovePanel() {
    Prune();
    if (m_panels.size() < 2) return;
    m_panels.pop_back();
    PanelsAnimation* top = m_panels.back().get();
    if (top && !top->IsShown()) top->FadeInAnimation(false);
}

void MainMenuPanelsController_StandAlone::RemovePanelAndReveal(PanelsAnimation* _panel) {
    Prune();
    if (m_panels.size() < 2) return;  // the bottom panel stays
    // With A, B, C on the stack, closing C fades B in, while closing B just leaves A, C.
    if (m_panels.back().get() == _panel) {
        RemovePanel();
        return;
    }
    // A panel closing from below the top leaves the top as it is.
    RemovePanel(_panel);
}

void MainMenuPanelsController_StandAlone::RemovePanel(PanelsAnimation* _panel) {
    std::erase_if(m_panels, [_panel](const engine::Ref<PanelsAnimation>& _p) { return !_p || _p.get() == _panel; });
}

void MainMenuPanelsController_StandAlone::RemoveLastPanel() {
    Prune();
    if (m_panels.size() < 2) return;
    // The panel pops itself during its fade-out. Popping it here would leave the new top without
    // its fade-in, because the closing panel would no longer be found at the back.
    if (PanelsAnimation* top = m_panels.back().get()) top->FadeOutAnimation(true);
}

void MainMenuPanelsController_StandAlone::RemoveFirsPanel() {
    Prune();
    if (!m_panels.empty()) m_panels.erase(m_panels.begin());
}

void MainMenuPanelsController_StandAlone::RemoveDelayPanel() {
    Prune();
    if (!m_panels.empty()) m_panels.pop_back();
}

bool MainMenuPanelsController_StandAlone::ExistPanelInQueue(engine::Entity* _panel) const {
    return _panel && std::any_of(m_panels.begin(), m_panels.end(), [_panel](const auto& _p) { return _p && &_p->entity() == _panel; });
}

void MainMenuPanelsController_StandAlone::EndGame() {
    if (Scenes::sharedInstance) Scenes::sharedInstance->EndGame();
}

}  // namespace ozla
