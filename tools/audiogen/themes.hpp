#pragma once
#include <string>
#include <vector>

#include "effects.hpp"
#include "score.hpp"

namespace audiogen {

/// One row of the game's music table.
struct ThemeInfo {
    std::string key;   ///< theme name used by the game
    std::string file;  ///< file name under Audio/Music, without ".ogg"
    int bpm;
    int loopBars;      ///< bars between the intro bar and the tail bar
};

/// The game's themes, in table order.
const std::vector<ThemeInfo>& Themes();

/// Room and echo of a theme.
struct ThemeMix {
    ReverbParams room;
    float wet = 1.f;            ///< room level
    double echoBeats = 0.75;    ///< echo time in beats
    float echoFeedback = 0.3f;
    float echo = 0.5f;          ///< echo level
};

/// What a theme plays: the loop section (beats from the loop start) and the closing chord of the tail bar
/// (beats from the tail start). The intro bar is derived from the loop's last bar when mixing.
struct ThemeScore {
    std::vector<Note> loop;
    std::vector<Note> ending;
    ThemeMix mix;
};

/// Composes a theme; the same theme always gives the same notes.
ThemeScore ComposeTheme(const ThemeInfo& _theme);

}  // namespace audiogen
