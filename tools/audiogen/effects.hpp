#pragma once
#include "dsp.hpp"

namespace audiogen {

/// A Schroeder-Moorer room (eight damped combs and four all-passes per side, the right side slightly detuned
/// for width). Linear and time-invariant, so loop sections can be folded after it.
struct ReverbParams {
    float room = 0.8f;   ///< 0..1, longer tail when larger
    float damp = 0.4f;   ///< 0..1, darker tail when larger
    float width = 1.f;   ///< 0 mono .. 1 full stereo
};

/// Answers only the wet signal of `_in` (same length as `_in`; make room for the tail before calling).
Stereo Reverb(const Stereo& _in, const ReverbParams& _p);

/// Ping-pong echo: the left input repeats on the right and back, darkening each time. Wet signal only.
Stereo PingPong(const Stereo& _in, double _delaySeconds, float _feedback, double _toneHz);

/// Removes DC and sub-sonic drift (a 20 Hz high-pass) in place.
void RemoveDc(Stereo& _s);
/// Raised-cosine fade in over `_in` seconds and out over `_out` seconds, in place.
void FadeEdges(Stereo& _s, double _in, double _out);
/// Scales so the highest peak is `_db` dBFS; silence stays silence.
void NormalizePeak(Stereo& _s, float _db);

}  // namespace audiogen
