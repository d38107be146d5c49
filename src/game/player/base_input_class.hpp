#pragma once
#include <array>
#include <string>

#include "game/player/input_states.hpp"
#include "game/player/player_input_properties.hpp"

namespace ozla {

/// An input interpreter: turns the frame's raw input into one-frame states read by name.
class BaseInputClass {
public:
    BaseInputClass();
    virtual ~BaseInputClass() = default;

    /// Drops the three player states ("OnTouch", "UpInteraction", "DownInteraction") to false.
    virtual void ResetInputMap();
    /// Once per frame: recompute the states from the frame's input.
    virtual void CalculateInput() = 0;
    virtual InteractionType GetLastInteraction();
    virtual void SetLastInteraction(InteractionType _it);
    /// The state stored under `_state`, false for a name no class writes.
    bool GetInputState(const std::string& _state) const;
    bool GetInputState(InputState _state) const { return m_InputMap[static_cast<std::size_t>(_state)]; }

    PlayerInputProperties m_PlayerInputProperties;

protected:
    void SetInputState(InputState _state, bool _on) { m_InputMap[static_cast<std::size_t>(_state)] = _on; }

    /// Indexed by InputState; the names live in the one table of input_states.
    std::array<bool, kInputStateCount> m_InputMap{};
};

}  // namespace ozla
