// Gentle acoustic-ish percussion: everything here is short, soft-edged and a little different each hit.
#include <algorithm>

#include "voices.hpp"

namespace audiogen {

namespace {

std::vector<float> Buffer(double _seconds) { return std::vector<float>(static_cast<std::size_t>(Frames(_seconds)), 0.f); }

// Fades the last stretch linearly, reaching exactly zero on the final sample. The decays are
// exponential and never get there alone: the kick's body is still at about 13% when its 0.45 s
// buffer ends, and cutting it there would click.
void Taper(std::vector<float>& _m, double _seconds) {
    const auto n = static_cast<std::int64_t>(_m.size());
    const std::int64_t f = std::min<std::int64_t>(n, Frames(_seconds));
    for (std::int64_t i = 0; i < f; ++i) _m[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / static_cast<float>(f);
}

}  // namespace

// A sine body with a falling pitch, plus a few milliseconds of low-passed noise for the beater.
// One noise value is drawn per sample, so changing the buffer length also shifts the random
// sequence for whatever uses the same generator next.
Stereo DrumKick(float _vel, Rng& _rng) {
    auto m = Buffer(0.45);
    double phase = 0;
    OnePole click;
    click.SetCutoff(2500);
    for (std::size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Starts at 123 Hz and settles towards 48 Hz. Because the pitch moves, the phase is
        // accumulated step by step; multiplying the current frequency by the time would bend the
        // sweep.
        const double f = 48.0 + 75.0 * std::exp(-t / 0.035);
        phase += f / kRate;
        const float body = SineCycles(phase) * static_cast<float>(std::exp(-t / 0.22));
        const float c = click.Low(_rng.Noise()) * static_cast<float>(std::exp(-t / 0.004)) * 0.5f;
        m[i] = (body + c) * static_cast<float>(std::min(1.0, t / 0.001)) * _vel;
    }
    Taper(m, 0.05);
    return Centre(m);
}

// Band-passed noise with its top rolled off. The brush swells in over 8 ms and is noise only,
// while the stick hits within 1 ms and adds a short 185 Hz tone for the drum's body.
Stereo DrumSnare(float _vel, bool _brush, Rng& _rng) {
    auto m = Buffer(_brush ? 0.35 : 0.3);
    Biquad bp;
    bp.Set(Biquad::Kind::Band, _brush ? 3500 : 2200, _brush ? 0.5 : 0.8);
    OnePole lp;
    lp.SetCutoff(_brush ? 7000 : 9000);
    double phase = 0;
    for (std::size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = _brush ? std::min(1.0, t / 0.008) : std::min(1.0, t / 0.001);
        const float noise = lp.Low(bp.Process(_rng.Noise())) * static_cast<float>(std::exp(-t / (_brush ? 0.11 : 0.09)));
        phase += 185.0 / kRate;
        const float tone = _brush ? 0.f : SineCycles(phase) * static_cast<float>(std::exp(-t / 0.04)) * 0.4f;
        m[i] = (noise * 1.6f + tone) * static_cast<float>(attack) * _vel;
    }
    Taper(m, 0.04);
    return Centre(m);
}

Stereo DrumHat(float _vel, Rng& _rng) {
    auto m = Buffer(0.12);
    Biquad hp;
    hp.Set(Biquad::Kind::High, 7500, 0.7);
    for (std::size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The 0.8 ms ramp starts the hit from zero, and the 25 ms decay leaves under 1% by the end
        // of the buffer.
        m[i] = hp.Process(_rng.Noise()) * static_cast<float>(std::exp(-t / 0.025) * std::min(1.0, t / 0.0008)) * _vel;
    }
    Taper(m, 0.02);
    return Centre(m);
}

Stereo DrumShaker(float _vel, Rng& _rng) {
    auto m = Buffer(0.16);
    Biquad bp;
    bp.Set(Biquad::Kind::Band, 5500, 1.2);
    for (std::size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Beads hit the shell over a short swell rather than all at once.
        const double env = std::min(1.0, t / 0.018) * std::exp(-std::max(0.0, t - 0.018) / 0.04);
        // With the swell peaking at 18 ms, the level is down to about 37% by 58 ms.
        m[i] = bp.Process(_rng.Noise()) * static_cast<float>(env) * _vel * 1.4f;
    }
    Taper(m, 0.02);
    return Centre(m);
}

// Two sines slightly off an octave apart, 820 and 1650 Hz, ring for a few hundredths of a second
// under a 3 ms burst of noise.
Stereo DrumRim(float _vel, Rng& _rng) {
    auto m = Buffer(0.1);
    double p1 = 0, p2 = 0;
    for (std::size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        p1 += 1650.0 / kRate;
        p2 += 820.0 / kRate;
        const float s = (SineCycles(p1) * 0.6f + SineCycles(p2) * 0.5f) * static_cast<float>(std::exp(-t / 0.018)) +
                        _rng.Noise() * static_cast<float>(std::exp(-t / 0.003)) * 0.3f;
        m[i] = s * static_cast<float>(std::min(1.0, t / 0.0005)) * _vel;
    }
    Taper(m, 0.02);
    return Centre(m);
}

// Built like the kick but tunable: the pitch starts 35% above the note and settles onto it, so 110
// Hz begins at 148.5 Hz.
Stereo DrumTom(double _hz, float _vel, Rng& _rng) {
    auto m = Buffer(0.6);
    double phase = 0;
    OnePole lp;
    lp.SetCutoff(1200);
    // A pitch of 20 Hz or less, zero included, selects the default 110 Hz.
    const double f0 = _hz > 20 ? _hz : 110.0;
    for (std::size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += f0 * (1.0 + 0.35 * std::exp(-t / 0.05)) / kRate;
        const float s = SineCycles(phase) * static_cast<float>(std::exp(-t / 0.25)) +
                        lp.Low(_rng.Noise()) * static_cast<float>(std::exp(-t / 0.03)) * 0.4f;
        m[i] = s * static_cast<float>(std::min(1.0, t / 0.001)) * _vel;
    }
    Taper(m, 0.05);
    return Centre(m);
}

}  // namespace audiogen
