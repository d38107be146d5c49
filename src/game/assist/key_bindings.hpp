#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/key_code.hpp"

namespace ozla {

/// What a key or pad button can be bound to. The stage actions and the menu actions are two groups: a key may
/// serve one action of each (Escape pauses a stage and goes back in a menu), never two of one group.
enum class BindAction : int { Jump, Climb, Duck, Pause, Accept, Back, Count };
inline constexpr int kBindActionCount = static_cast<int>(BindAction::Count);

/// Keys and pad buttons of every action, with the defaults the game ships with.
class KeyBindings {
public:
    static constexpr std::size_t kSlots = 2;  // keys (and buttons) per action

    struct Binding {
        std::vector<engine::KeyCode> keys;
        std::vector<engine::GamepadButton> buttons;
        bool operator==(const Binding&) const = default;
    };

    KeyBindings() { RestoreDefaults(); }

    void RestoreDefaults();
    const Binding& Of(BindAction _action) const { return m_bindings[static_cast<std::size_t>(_action)]; }

    /// Puts `_key` in slot `_slot` (0 or 1) of `_action`. Refused, with the reason in `_why`, when another action
    /// of the same group has the key or the key is kept for the game itself (F11: full screen).
    bool SetKey(BindAction _action, std::size_t _slot, engine::KeyCode _key, std::string* _why = nullptr);
    bool SetButton(BindAction _action, std::size_t _slot, engine::GamepadButton _button, std::string* _why = nullptr);

    /// The action of `_action`'s group that already uses the key (or button); nullopt when free.
    std::optional<BindAction> KeyOwner(BindAction _action, engine::KeyCode _key) const;
    std::optional<BindAction> ButtonOwner(BindAction _action, engine::GamepadButton _button) const;

    /// Frame queries through the input service.
    bool Pressed(BindAction _action) const;
    bool Held(BindAction _action) const;

    nlohmann::json ToJson() const;
    /// Reads bindings written by ToJson; false (nothing changed) for unknown names, empty or conflicting bindings.
    bool FromJson(const nlohmann::json& _j);

    static const char* ActionName(BindAction _action);
    static std::optional<BindAction> ActionFromName(const std::string& _name);

    bool operator==(const KeyBindings&) const = default;

private:
    std::array<Binding, kBindActionCount> m_bindings;
};

}  // namespace ozla
