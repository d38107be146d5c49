#pragma once
#include <string>
#include <unordered_map>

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

    PlayerInputProperties m_PlayerInputProperties;

protected:
    std::unordered_map<std::string, bool> m_InputMap;
};

}  // namespace ozla
