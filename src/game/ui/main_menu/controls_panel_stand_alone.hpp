#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace ozla {

class LocalizationText;

/// The controls screen of keyboard-and-gamepad builds: a keyboard page and a gamepad page, the one for the
/// connected device shown first, and a button that switches to the other (its label names the other page).
class ControlsPanel_StandAlone : public engine::Behaviour {
public:
    engine::Ref<engine::Entity> m_keyboardPanel;
    engine::Ref<engine::Entity> m_gamepadPanel;
    /// The page-switch button's label.
    engine::Ref<LocalizationText> m_localizationText;

    void ChangePanel();
    /// Sets the alpha of every image, text and outline in `_object` and its active descendants.
    static void SetAlpha(engine::Entity* _object, float _value);

    void OnEnable() override;

private:
    void Relabel(bool _keyboardShown);
};

}  // namespace ozla
