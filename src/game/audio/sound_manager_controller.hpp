#pragma once
#include <string>

#include "engine/core/behaviour.hpp"

namespace ozla {

/// Plays named sounds for callback lists in the scene data (button presses). No fields of its own.
class SoundManagerController : public engine::Behaviour {
public:
    /// Plays the named sound effect; nothing without a sound manager.
    void PlaySound(const std::string& _Name);
};

}  // namespace ozla
