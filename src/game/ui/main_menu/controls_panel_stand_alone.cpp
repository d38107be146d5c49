/*
 * Shows either the keyboard or the gamepad page of the controls screen and keeps the switch
 * button's label in step. OnEnable picks the page from the connected joysticks each time, so a
 * page chosen earlier through ChangePanel is not remembered. Both paths end their page change with
 * Relabel, which needs to know which page is now up.
 */
#include "game/ui/main_menu/controls_panel_stand_alone.hpp"

#include "engine/core/entity.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/outline.hpp"
#include "game/localization/localization_text.hpp"
#include "game/ui/framework/first_button_controller.hpp"

namespace ozla {

namespace {

constexpr const char* kToGamepad = "controles_StandAlone_mando_button";
constexpr const char* kToKeyboard = "controles_StandAlone_Teclado_button";

// A pad slot that reports no name is not a pad the player can use.
bool GamepadConnected() {
    const std::vector<std::string> names = engine::Input::GetJoystickNames();
    // The list is tested first because front() on an empty vector is undefined.
    return !names.empty() && !names.front().empty();
}

void SetActive(const engine::Ref<engine::Entity>& _e, bool _value) {
    if (engine::Entity* e = _e.get()) e->SetActive(_value);
}

// An empty reference counts as hidden.
bool IsActive(const engine::Ref<engine::Entity>& _e) { return _e && _e->activeSelf(); }

}  // namespace

void ControlsPanel_StandAlone::OnEnable() {
    FirstButtonController* first = GetComponentInParent<FirstButtonController>();
    const bool keyboard = !GamepadConnected();
    SetActive(m_keyboardPanel, keyboard);
    SetActive(m_gamepadPanel, !keyboard);
    Relabel(keyboard);
    SetAlpha(m_keyboardPanel.get(), 1.f);
    SetAlpha(m_gamepadPanel.get(), 1.f);
    if (first) first->SelectButton();
}

void ControlsPanel_StandAlone::ChangePanel() {
    // Each page flips its own state, so one page stays visible only because OnEnable left exactly
    // one switched on.
    SetActive(m_keyboardPanel, !IsActive(m_keyboardPanel));
    SetActive(m_gamepadPanel, !IsActive(m_gamepadPanel));
    Relabel(IsActive(m_keyboardPanel));
}

void ControlsPanel_StandAlone::Relabel(bool _keyboardShown) {
    if (LocalizationText* label = m_localizationText.get()) {
        label->m_Key = _keyboardShown ? kToGamepad : kToKeyboard;
        // Its own first fill goes by position and would put back the scene's label.
        label->m_LocalizeOnStart = false;
        label->LocalizeText(true);
    }
}

void ControlsPanel_StandAlone::SetAlpha(engine::Entity* _object, float _value) {
    if (!_object) return;
    for (engine::Graphic* g : _object->GetComponentsInChildren<engine::Graphic>()) g->SetAlpha(_value);
    // Shadows hold a colour of their own, so they are set apart from the graphics. The colour is
    // read and written back to change its alpha and keep its red, green and blue.
    for (engine::Shadow* s : _object->GetComponentsInChildren<engine::Shadow>()) {
        engine::Color c = s->effectColor();
        c.a = _value;
        s->SetEffectColor(c);
    }
}

}  // namespace ozla
