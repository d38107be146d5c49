#pragma once
#include <string>
#include <vector>

#include "dsp.hpp"
#include "themes.hpp"

namespace audiogen {

/// A rendered theme: the audio and its marks.
struct RenderedTheme {
    Stereo audio;
    std::int64_t loopStart = 0;        ///< first frame of the loop (end of the intro bar)
    std::int64_t loopEnd = 0;          ///< first frame after the loop (start of the tail bar)
    std::vector<double> points;        ///< every bar line from 0 to the loop end, in seconds
    std::vector<std::string> comments; ///< LOOPSTART, LOOPEND, OZLA_POINTS and a title
};

/// Mixes a theme as intro bar + loop + tail bar. The loop section is rendered cyclically (everything that
/// rings past the loop end, room and echo included, is folded back onto its start) so a jump from the loop
/// end to the loop start continues the sound; the intro is the loop's last bar faded in, so it leads into
/// the loop start exactly as the loop end does.
RenderedTheme MixTheme(const ThemeInfo& _theme, const ThemeScore& _score);

}  // namespace audiogen
