/*
 * Waits for one key or pad button and binds it to the chosen action. Listen starts the wait and
 * takes the input hold; Update first waits for a release, then looks for a cancel, then for a new
 * press. Finish ends the wait, gives the hold back and rewrites the labels. An m_listening of -1
 * means that nothing is awaited.
 */
#include "game/ui/assist/key_remap_panel.hpp"

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/text.hpp"
#include "game/assist/game_settings.hpp"
#include "game/ui/assist/assist_texts.hpp"

namespace ozla {

namespace {

using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;

// Joins the names with " / ", so two keys named A and B read "A / B"; an action with nothing bound
// shows "-".
std::string Names(const KeyBindings::Binding& _b, bool _pad) {
    std::string out;
    if (_pad)
        for (GamepadButton g : _b.buttons) out += (out.empty() ? "" : " / ") + std::string(engine::GamepadButtonName(g));
    else
        for (KeyCode k : _b.keys) out += (out.empty() ? "" : " / ") + std::string(engine::KeyName(k));
    return out.empty() ? "-" : out;
}

// Replaces the first match only, and returns the text unchanged when there is none.
std::string Replace(std::string _text, const std::string& _what, const std::string& _with) {
    if (auto at = _text.find(_what); at != std::string::npos) _text.replace(at, _what.size(), _with);
    return _text;
}

}  // namespace

void KeyRemapPanel::OnEnable() { Refresh(); }

void KeyRemapPanel::OnDisable() {
    // Ends the wait without Finish, so a page closed before any press does not keep the hold.
    m_listening = -1;
    m_hold.Release();
}

void KeyRemapPanel::Listen(int _action) {
    // Update casts this number to BindAction, so a value outside the range must not get through.
    if (_action < 0 || _action >= kBindActionCount) return;
    m_listening = _action;
    m_armed = false;
    m_hold.Take();
    if (engine::Text* t = m_messageText.get()) t->SetText(AssistTexts::Get(m_gamepad ? "remap_press_button" : "remap_press_key"));
}

void KeyRemapPanel::RestoreDefaults() {
    GameSettings& s = GameSettings::Current();
    s.EditBindings().RestoreDefaults();
    s.SaveBindings();
    Finish(false, AssistTexts::Get("remap_defaults_done"));
}

void KeyRemapPanel::Update() {
    if (m_listening < 0) return;
    // The Return or pad A that pressed the button must be let go first, or it would bind itself.
    if (!m_armed) {
        // Returns even on the frame the release is seen, so the search for a press starts on the
        // next Update at the earliest.
        m_armed = !Input::anyKey();
        return;
    }
    const auto action = static_cast<BindAction>(m_listening);
    // Tested before the search below, so Escape on the key page, or B on the pad page, cancels and
    // is never bound from here.
    const bool cancel = m_gamepad ? Input::GetButtonDown(GamepadButton::B) : Input::GetKeyDown(KeyCode::Escape);
    if (cancel) {
        Finish(false, {});
        return;
    }
    GameSettings& s = GameSettings::Current();
    std::string why;
    if (!m_gamepad) {
        for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
            const auto key = static_cast<KeyCode>(k);
            if (!Input::GetKeyDown(key)) continue;
            // Slot 0 is the first binding of the action. The bindings are saved only when the
            // change is accepted.
            if (s.EditBindings().SetKey(action, 0, key, &why)) {
                s.SaveBindings();
                Finish(true, {});
            } else {
                // With an owner, the message names the key and the action that has it; with none,
                // the reason SetKey gave is shown.
                const auto owner = s.bindings().KeyOwner(action, key);
                Finish(false, owner ? Replace(Replace(AssistTexts::Get("remap_conflict"), "{key}", std::string(engine::KeyName(key))), "{action}",
                                              AssistTexts::Get(std::string("remap_") + KeyBindings::ActionName(*owner)))
                                    : why);
            }
            // One press settles the wait: if two keys go down in the same frame, the lower key
            // code is taken.
            return;
        }
    } else {
        for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) {
            const auto button = static_cast<GamepadButton>(b);
            if (!Input::GetButtonDown(button)) continue;
            if (s.EditBindings().SetButton(action, 0, button, &why)) {
                s.SaveBindings();
                Finish(true, {});
            } else {
                const auto owner = s.bindings().ButtonOwner(action, button);
                Finish(false, owner ? Replace(Replace(AssistTexts::Get("remap_conflict"), "{key}", std::string(engine::GamepadButtonName(button))),
                                              "{action}", AssistTexts::Get(std::string("remap_") + KeyBindings::ActionName(*owner)))
                                    : why);
            }
            return;
        }
    }
}

void KeyRemapPanel::Finish(bool, const std::string& _message) {
    if (!_message.empty()) engine::Log::Info("controls: " + _message);
    m_listening = -1;
    m_hold.Release();
    Refresh();
    // An empty message clears the prompt that Listen put up.
    if (engine::Text* t = m_messageText.get()) t->SetText(_message);
}

void KeyRemapPanel::Refresh() {
    const KeyBindings& b = GameSettings::Current().bindings();
    // Stops at the shorter of the two counts, so a scene with fewer labels than actions stays
    // within the list.
    for (int i = 0; i < kBindActionCount && i < static_cast<int>(m_valueTexts.size()); ++i)
        if (engine::Text* t = m_valueTexts[static_cast<std::size_t>(i)].get()) t->SetText(Names(b.Of(static_cast<BindAction>(i)), m_gamepad));
}

}  // namespace ozla
