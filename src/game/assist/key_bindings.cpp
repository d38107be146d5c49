/*
 * Keeps, for each action, a short list of keys and one of gamepad buttons, and answers whether an
 * action is pressed or held. Changes come one at a time through SetKey and SetButton, or as a
 * whole through FromJson; both routes refuse an input that KeyOwner or ButtonOwner finds on
 * another action of the same group. The names in kNames tie actions to the JSON that ToJson writes
 * and FromJson reads.
 */
#include "game/assist/key_bindings.hpp"

#include <algorithm>

#include "engine/input/input.hpp"

namespace ozla {

namespace {

using engine::GamepadButton;
using engine::KeyCode;

// Indexed by the BindAction value and also used as the JSON keys: the order must follow the enum,
// and a changed spelling makes FromJson reject files written with the old one.
constexpr const char* kNames[kBindActionCount] = {"jump", "climb", "duck", "pause", "accept", "back"};

bool MenuGroup(BindAction _a) { return _a == BindAction::Accept || _a == BindAction::Back; }
// Conflicts count only within a group: accept and back form one, the other four actions the other.
// That is why Escape can serve both pause and back, and gamepad A both jump and accept.
bool SameGroup(BindAction _a, BindAction _b) { return MenuGroup(_a) == MenuGroup(_b); }

template <class T>
bool Put(std::vector<T>& _list, std::size_t _slot, T _value) {
    // Checked before the erase, so a refused slot leaves the list untouched.
    if (_slot >= KeyBindings::kSlots) return false;
    // Twice on one action is once.
    if (auto it = std::find(_list.begin(), _list.end(), _value); it != _list.end()) _list.erase(it);
    // The slot is judged after the erase. With {UpArrow, W}, putting UpArrow in slot 1 first
    // leaves {W}, then appends: {W, UpArrow}. Putting W in slot 0 leaves {UpArrow}, which is
    // replaced: {W}. A slot past the end appends, so lists have no gaps.
    if (_slot < _list.size()) _list[_slot] = _value;
    else _list.push_back(_value);
    return true;
}

}  // namespace

void KeyBindings::RestoreDefaults() {
    auto set = [this](BindAction _a, std::vector<KeyCode> _keys, std::vector<GamepadButton> _buttons) {
        m_bindings[static_cast<std::size_t>(_a)] = {std::move(_keys), std::move(_buttons)};
    };
    set(BindAction::Jump, {KeyCode::Space}, {GamepadButton::A});
    set(BindAction::Climb, {KeyCode::UpArrow, KeyCode::W}, {GamepadButton::DPadUp, GamepadButton::LeftStickUp});
    set(BindAction::Duck, {KeyCode::DownArrow, KeyCode::S}, {GamepadButton::DPadDown, GamepadButton::LeftStickDown});
    set(BindAction::Pause, {KeyCode::Escape, KeyCode::P}, {GamepadButton::Start});
    set(BindAction::Accept, {KeyCode::Return}, {GamepadButton::A});
    set(BindAction::Back, {KeyCode::Escape, KeyCode::Backspace}, {GamepadButton::B});
}

// The action itself is skipped, so a key it already has can move to another of its slots.
std::optional<BindAction> KeyBindings::KeyOwner(BindAction _action, KeyCode _key) const {
    for (int i = 0; i < kBindActionCount; ++i) {
        const auto other = static_cast<BindAction>(i);
        if (other == _action || !SameGroup(other, _action)) continue;
        const auto& keys = Of(other).keys;
        if (std::find(keys.begin(), keys.end(), _key) != keys.end()) return other;
    }
    return std::nullopt;
}

std::optional<BindAction> KeyBindings::ButtonOwner(BindAction _action, GamepadButton _button) const {
    for (int i = 0; i < kBindActionCount; ++i) {
        const auto other = static_cast<BindAction>(i);
        if (other == _action || !SameGroup(other, _action)) continue;
        const auto& buttons = Of(other).buttons;
        if (std::find(buttons.begin(), buttons.end(), _button) != buttons.end()) return other;
    }
    return std::nullopt;
}

bool KeyBindings::SetKey(BindAction _action, std::size_t _slot, KeyCode _key, std::string* _why) {
    auto refuse = [&](std::string _reason) {
        // The caller may pass null for _why; it is written only on refusal.
        if (_why) *_why = std::move(_reason);
        return false;
    };
    if (_key == KeyCode::None || _key == KeyCode::Count) return refuse("no key");
    if (_key == KeyCode::F11) return refuse("F11 is kept for full screen");
    if (auto owner = KeyOwner(_action, _key))
        return refuse(std::string(engine::KeyName(_key)) + " is already used for " + ActionName(*owner));
    if (!Put(m_bindings[static_cast<std::size_t>(_action)].keys, _slot, _key)) return refuse("no such slot");
    return true;
}

bool KeyBindings::SetButton(BindAction _action, std::size_t _slot, GamepadButton _button, std::string* _why) {
    auto refuse = [&](std::string _reason) {
        if (_why) *_why = std::move(_reason);
        return false;
    };
    if (_button == GamepadButton::Count) return refuse("no button");
    if (auto owner = ButtonOwner(_action, _button))
        return refuse(std::string(engine::GamepadButtonName(_button)) + " is already used for " + ActionName(*owner));
    if (!Put(m_bindings[static_cast<std::size_t>(_action)].buttons, _slot, _button)) return refuse("no such slot");
    return true;
}

bool KeyBindings::Pressed(BindAction _action) const {
    const Binding& b = Of(_action);
    for (KeyCode k : b.keys)
        if (engine::Input::GetKeyDown(k)) return true;
    for (GamepadButton g : b.buttons)
        if (engine::Input::GetButtonDown(g)) return true;
    return false;
}

bool KeyBindings::Held(BindAction _action) const {
    const Binding& b = Of(_action);
    for (KeyCode k : b.keys)
        if (engine::Input::GetKey(k)) return true;
    for (GamepadButton g : b.buttons)
        if (engine::Input::GetButton(g)) return true;
    return false;
}

const char* KeyBindings::ActionName(BindAction _action) {
    const int i = static_cast<int>(_action);
    return i >= 0 && i < kBindActionCount ? kNames[i] : "none";
}

std::optional<BindAction> KeyBindings::ActionFromName(const std::string& _name) {
    for (int i = 0; i < kBindActionCount; ++i)
        if (_name == kNames[i]) return static_cast<BindAction>(i);
    return std::nullopt;
}

// Keys and buttons are stored by name rather than number, so reading them back relies on
// KeyFromName and GamepadButtonFromName accepting what KeyName and GamepadButtonName return.
nlohmann::json KeyBindings::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (int i = 0; i < kBindActionCount; ++i) {
        const Binding& b = m_bindings[static_cast<std::size_t>(i)];
        nlohmann::json keys = nlohmann::json::array(), buttons = nlohmann::json::array();
        for (KeyCode k : b.keys) keys.push_back(std::string(engine::KeyName(k)));
        for (GamepadButton g : b.buttons) buttons.push_back(std::string(engine::GamepadButtonName(g)));
        out[kNames[i]] = {{"keys", keys}, {"buttons", buttons}};
    }
    return out;
}

bool KeyBindings::FromJson(const nlohmann::json& _j) {
    if (!_j.is_object()) return false;
    // The document is read into a separate object and moved over at the end, so a refusal halfway
    // leaves the current bindings as they were. Actions the document omits keep what a new
    // KeyBindings starts with.
    KeyBindings read;
    for (auto it = _j.begin(); it != _j.end(); ++it) {
        const auto action = ActionFromName(it.key());
        if (!action || !it->is_object()) return false;
        Binding b;
        for (const auto& k : it->value("keys", nlohmann::json::array())) {
            const auto key = k.is_string() ? engine::KeyFromName(k.get<std::string>()) : std::nullopt;
            if (!key) return false;
            b.keys.push_back(*key);
        }
        for (const auto& g : it->value("buttons", nlohmann::json::array())) {
            const auto button = g.is_string() ? engine::GamepadButtonFromName(g.get<std::string>()) : std::nullopt;
            if (!button) return false;
            b.buttons.push_back(*button);
        }
        // An action listed with neither key nor button is refused, as no input could trigger it.
        if (b.keys.size() > kSlots || b.buttons.size() > kSlots || (b.keys.empty() && b.buttons.empty())) return false;
        read.m_bindings[static_cast<std::size_t>(*action)] = std::move(b);
    }
    // A file must not bring back what SetKey refuses.
    for (int i = 0; i < kBindActionCount; ++i) {
        // Conflicts are tested once all actions are in. If a file swaps keys between climb and
        // duck, a test straight after climb could still find its new key on duck and refuse a file
        // that is consistent as a whole.
        const auto a = static_cast<BindAction>(i);
        for (KeyCode k : read.Of(a).keys)
            if (k == KeyCode::F11 || read.KeyOwner(a, k)) return false;
        for (GamepadButton g : read.Of(a).buttons)
            if (read.ButtonOwner(a, g)) return false;
    }
    *this = std::move(read);
    return true;
}

}  // namespace ozla
