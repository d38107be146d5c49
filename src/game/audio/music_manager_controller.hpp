#pragma once
#include <string>

#include "engine/core/behaviour.hpp"

namespace ozla {

/// Lets stages and callback lists start music by theme name with the standard cross-over. No fields of its own.
class MusicManagerController : public engine::Behaviour {
public:
    /// Fades the playing theme out (2 s, real time), waits 2.5 s of game time and plays `m_Name`; with nothing playing it
    /// plays at once. Asking for the theme that is current queues nothing.
    void StartTheme(const std::string& m_Name);
    /// Fades the playing theme out over 2 s of real time and discards it.
    void FadeDownActualTheme();
};

}  // namespace ozla
