#pragma once
#include <cstdint>

#include "dsp.hpp"

namespace audiogen {

/// Every sound source the scores and effects play.
enum class Instrument {
    SoftPad, WarmPad, Strings, EPiano, Bell, Glock, Marimba, Pluck, Harp, Flute, Brass, Bass, SubBass,
    Kick, Snare, Brush, Hat, Shaker, Rim, Tom
};

/// Which mix group a part belongs to: the bed (harmony, bass) or the front (tunes, drums); the intro of a
/// theme brings the two in at different speeds.
enum class Stem { Bed, Front };

/// How an instrument sits in the mix by default.
struct InstrumentInfo {
    Stem stem;
    float gain;        ///< level in the mix before velocity
    float reverbSend;  ///< share sent to the room
    float delaySend;   ///< share sent to the echo
};

const InstrumentInfo& Info(Instrument _inst);

/// Renders one note: `_hz` pitch (ignored by unpitched drums), held `_hold` seconds, `_vel` 0..1. The answer
/// includes the release tail; `_seed` varies noise and detune so repeated notes are not clones.
Stereo RenderNote(Instrument _inst, double _hz, double _hold, float _vel, std::uint64_t _seed);

}  // namespace audiogen
