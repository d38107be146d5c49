#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "game/assist/key_bindings.hpp"
#include "game/player/input_gate.hpp"

namespace engine {
class Text;
}

namespace ozla {

/// Remapping on the controls panel: a button per action shows its keys (or pad buttons); pressing it waits for
/// the next key or button, which replaces the first one bound. A key another action of the same group has is
/// refused with a message; Escape (or pad B) while waiting leaves things as they were. Input is held meanwhile,
/// so the menu does not also act on the press.
class KeyRemapPanel : public engine::Behaviour {
public:
    /// One value text per action, in BindAction order.
    std::vector<engine::Ref<engine::Text>> m_valueTexts;
    engine::Ref<engine::Text> m_messageText;
    /// The pad page: bind pad buttons instead of keys.
    bool m_gamepad = false;

    /// Waits for the key (or button) of action `_action` (a BindAction value).
    void Listen(int _action);
    void RestoreDefaults();
    void Refresh();
    bool listening() const { return m_listening >= 0; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Finish(bool _bound, const std::string& _message);

    int m_listening = -1;
    bool m_armed = false;  // the press that started listening has been let go
    InputGate::Hold m_hold;
};

}  // namespace ozla
