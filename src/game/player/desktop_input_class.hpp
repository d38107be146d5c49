#pragma once
#include "game/player/android_input_class.hpp"

namespace ozla {

/// Touch input plus keyboard and gamepad, so a desktop player and a touch player use the same game.
/// Writes the three player states (space / gamepad A tap, up and down) and the menu button states.
class DesktopInputClass final : public AndroidInputClass {
public:
    /// Also drops every button state to false.
    void ResetInputMap() override;
    void CalculateInput() override;
};

}  // namespace ozla
