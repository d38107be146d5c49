#pragma once
#include "engine/core/behaviour.hpp"

namespace ozla {

/// A button that returns to the main menu.
class BackButtonController : public engine::Behaviour {
public:
    /// Goes back to the main menu through the scene flow.
    void ReturnToMainMenu();
};

}  // namespace ozla
