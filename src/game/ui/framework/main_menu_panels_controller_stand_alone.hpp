#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Entity;
}

namespace ozla {

class PanelsAnimation;

/// The panel stack: the last panel is the one on screen, those below are hidden panels to go back to. A back
/// input closes the top and brings back the one below; the bottom panel is never closed that way.
/// Shared instance while it lives; a second one stays but is not shared.
class MainMenuPanelsController_StandAlone : public engine::Behaviour {
public:
    static MainMenuPanelsController_StandAlone* sharedInstance;

    std::vector<engine::Ref<PanelsAnimation>> m_panels;
    /// While set, MainMenuBackButtonController ignores the back shortcut (a volume slider is open).
    bool m_blockBackButton = false;

    /// Pushes `_newPanel`; the panel below fades out if it is on screen.
    void AddPanel(PanelsAnimation* _newPanel);
    /// Pops the top and fades the new top in if it is hidden; nothing with one panel or none.
    void RemovePanel();
    /// Takes `_panel` off the stack without any fade; when it was the top, the new top fades in if hidden.
    void RemovePanelAndReveal(PanelsAnimation* _panel);
    /// Takes `_panel` off the stack without any fade.
    void RemovePanel(PanelsAnimation* _panel);
    /// Fades the top out and pops it; nothing with one panel or none.
    void RemoveLastPanel();
    /// Removes the bottom panel without a fade; nothing on an empty stack.
    void RemoveFirsPanel();
    /// Removes the top without a fade and without showing the one below; nothing on an empty stack.
    void RemoveDelayPanel();
    /// Whether a panel on the stack lives on `_panel`.
    bool ExistPanelInQueue(engine::Entity* _panel) const;
    /// Ends the game through the scene flow.
    void EndGame();
    bool BlockBackButton() const { return m_blockBackButton; }
    void SetBlockBackButton(bool _value) { m_blockBackButton = _value; }

    /// The panel on screen; null on an empty stack.
    PanelsAnimation* Top() const;
    std::size_t Count() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void Prune();
};

}  // namespace ozla
