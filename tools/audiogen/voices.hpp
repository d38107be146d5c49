#pragma once
#include <array>

#include "dsp.hpp"

namespace audiogen {

// The synth's building blocks. Each answers a stereo note with its release tail; `_hold` is how long the
// note is held, `_vel` 0..1. Pitched voices are centred; pads spread their detuned copies across the field.

struct PadParams {
    int partials = 8;
    float rolloff = 1.5f;      ///< partial n has level 1 / n^rolloff
    float detuneCents = 7.f;   ///< spread of the three copies
    double attack = 0.6, release = 1.4;
    double cutoffHz = 2600;
    float vibrato = 0.f;       ///< depth as a frequency ratio, 5 Hz, fading in
};
Stereo AdditivePad(double _hz, double _hold, float _vel, const PadParams& _p, Rng& _rng);

struct FmParams {
    double ratio = 1.0;     ///< modulator / carrier frequency
    float index = 1.5f;     ///< modulation depth at the strike
    double indexDecay = 0.4, ampDecay = 1.2, release = 0.3;
    float tine = 0.f;       ///< level of a high, quickly fading metallic ping
};
Stereo FmTone(double _hz, double _hold, float _vel, const FmParams& _p, Rng& _rng);

/// A struck bar: a few (possibly inharmonic) partials with their own decay times.
struct MalletParams {
    std::array<double, 4> ratios;
    std::array<float, 4> levels;
    std::array<double, 4> decays;
};
Stereo Mallet(double _hz, double _hold, float _vel, const MalletParams& _p, Rng& _rng);

/// Karplus-Strong string; `_bright` 0..1 colours the pluck, `_sustain` is the loop gain per period.
Stereo PluckString(double _hz, double _hold, float _vel, float _bright, float _sustain, Rng& _rng);
Stereo BreathyLead(double _hz, double _hold, float _vel, Rng& _rng);
Stereo BrassLead(double _hz, double _hold, float _vel, Rng& _rng);
/// Sine bass with `_grit` of upper harmonics.
Stereo RoundBass(double _hz, double _hold, float _vel, float _grit, Rng& _rng);

Stereo DrumKick(float _vel, Rng& _rng);
Stereo DrumSnare(float _vel, bool _brush, Rng& _rng);
Stereo DrumHat(float _vel, Rng& _rng);
Stereo DrumShaker(float _vel, Rng& _rng);
Stereo DrumRim(float _vel, Rng& _rng);
Stereo DrumTom(double _hz, float _vel, Rng& _rng);

/// Copies a mono signal to both sides.
Stereo Centre(const std::vector<float>& _mono);

}  // namespace audiogen
