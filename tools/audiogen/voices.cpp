/*
 * Renders single notes into fresh stereo buffers, one function per instrument, from pitch, hold
 * time, velocity and a few shape settings. A voice first settles its length, usually hold plus
 * release, then runs its oscillators or delay loop sample by sample under an envelope. The pad
 * mixes three panned copies straight into both channels, while the other voices fill a mono buffer
 * and pass it to Centre. Random phases and noise come from the caller's Rng, which moves on with
 * the draws, so adding or reordering a draw changes later notes made with the same generator.
 */
#include "voices.hpp"

#include <algorithm>

namespace audiogen {

Stereo Centre(const std::vector<float>& _mono) {
    Stereo s;
    s.l = _mono;
    s.r = _mono;
    return s;
}

Stereo AdditivePad(double _hz, double _hold, float _vel, const PadParams& _p, Rng& _rng) {
    const std::int64_t n = Frames(_hold + _p.release);
    Stereo out(static_cast<std::size_t>(n));
    // Keeps the highest partial at or under 0.45 of the sample rate: a note at a tenth of the rate
    // gets at most 4. The outer max leaves the fundamental sounding for very high notes.
    const int partials = std::max(1, std::min(_p.partials, static_cast<int>(kRate * 0.45 / _hz)));
    std::vector<float> levels(static_cast<std::size_t>(partials));
    float norm = 0.f;
    // Each level is stored and then added to norm, so that the division below makes them sum to 1.
    // With rolloff 1 and two partials, 1 and 0.5 become 0.67 and 0.33.
    for (int k = 0; k < partials; ++k) norm += levels[static_cast<std::size_t>(k)] = std::pow(static_cast<float>(k + 1), -_p.rolloff);
    for (auto& l : levels) l /= norm;
    // One cycle of the note's spectrum in a table: three detuned copies then cost one lookup each.
    constexpr int kCycle = 2048;
    // The extra point repeats the start of the cycle, so interpolation from index 2047 can read
    // index 2048.
    std::vector<float> cycle(kCycle + 1);
    for (int j = 0; j <= kCycle; ++j) {
        float s = 0.f;
        for (int k = 0; k < partials; ++k) s += levels[static_cast<std::size_t>(k)] * SineCycles(static_cast<double>(j) * (k + 1) / kCycle);
        cycle[static_cast<std::size_t>(j)] = s;
    }
    // Three copies, detuned and panned left, centre, right, each with its own slow swell: a chorus for free.
    const std::array<float, 3> cents{-_p.detuneCents, 0.f, _p.detuneCents};
    const std::array<float, 3> pans{-0.7f, 0.f, 0.7f};
    std::vector<float> mono(static_cast<std::size_t>(n)), env(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i)
        env[static_cast<std::size_t>(i)] = Adsr(static_cast<double>(i) / kRate, _hold, _p.attack, 0.4, 0.85f, _p.release) * _vel * 0.45f;
    for (int c = 0; c < 3; ++c) {
        // 7 cents is a factor of about 1.004, which moves 440 Hz to about 441.8 Hz.
        const double f = _hz * std::pow(2.0, cents[static_cast<std::size_t>(c)] / 1200.0);
        const double lfoHz = 0.15 + 0.2 * _rng.Unit();
        const double lfoPhase = _rng.Unit();
        double phase = _rng.Unit();
        OnePole lp;
        lp.SetCutoff(_p.cutoffHz);
        float swell = 1.f;
        for (std::int64_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            double inc = f / kRate;
            if (_p.vibrato > 0.f) inc *= 1.0 + _p.vibrato * std::min(1.0, t / 0.6) * SineCycles(5.0 * t);
            phase += inc;
            // One subtraction is enough while the step stays under a cycle per sample. It holds
            // pos below 2048, which the table lookup needs.
            if (phase >= 1.0) phase -= 1.0;
            const double pos = phase * kCycle;
            const auto ip = static_cast<std::size_t>(pos);
            const auto fr = static_cast<float>(pos - static_cast<double>(ip));
            const float s = cycle[ip] + fr * (cycle[ip + 1] - cycle[ip]);
            // The swell moves between 0.7 and 1.0 so slowly that a new value every 32 samples will
            // do; sample 0 sets it at once.
            if ((i & 31) == 0) swell = 0.85f + 0.15f * SineCycles(lfoHz * t + lfoPhase);
            mono[static_cast<std::size_t>(i)] = lp.Low(s) * swell;
        }
        float gl, gr;
        PanGains(pans[static_cast<std::size_t>(c)], gl, gr);
        for (std::int64_t i = 0; i < n; ++i) {
            const float e = env[static_cast<std::size_t>(i)];
            out.l[static_cast<std::size_t>(i)] += mono[static_cast<std::size_t>(i)] * gl * e;
            out.r[static_cast<std::size_t>(i)] += mono[static_cast<std::size_t>(i)] * gr * e;
        }
    }
    return out;
}

Stereo FmTone(double _hz, double _hold, float _vel, const FmParams& _p, Rng& _rng) {
    // Bright notes ring shorter, as they do on real bars and tines.
    const double pitchScale = std::clamp(std::pow(261.6 / _hz, 0.35), 0.5, 1.6);
    // At 1046.4 Hz the factor is 0.25^0.35, about 0.62, so an ampDecay of 1.2 s becomes about 0.74
    // s.
    const double decay = _p.ampDecay * pitchScale;
    // A long-held note has died away by three decay times anyway: release it there.
    const double held = std::min(_hold, decay * 3.0);
    const std::int64_t n = Frames(held + _p.release);
    std::vector<float> mono(static_cast<std::size_t>(n));
    double pc = 0, pm = _rng.Unit(), pt = 0;
    const double detune = 1.0 + 0.0004 * (_rng.Unit() - 0.5);
    for (std::int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The depth falls towards a floor of 0.15, and velocity scales it: index 1.5 at full
        // velocity starts at (1.5 + 0.15) * 1.1, about 1.8.
        const float idx = (_p.index * static_cast<float>(std::exp(-t / _p.indexDecay)) + 0.15f) * (0.6f + 0.5f * _vel);
        pm += _hz * _p.ratio * detune / kRate;
        pc += _hz / kRate;
        pt += _hz * 14.0 / kRate;
        // idx is a depth in radians; dividing by kTwoPi turns it into cycles, the unit of pc.
        float s = SineCycles(pc + idx * SineCycles(pm) / kTwoPi);
        if (_p.tine > 0.f) s += _p.tine * static_cast<float>(std::exp(-t / 0.06)) * SineCycles(pt);
        const float attack = static_cast<float>(std::min(1.0, t / 0.003));
        float env = static_cast<float>(std::exp(-t / decay)) * attack;
        // A straight ramp on top of the decay brings the tail to zero at held + release; the max
        // stops it from turning negative.
        if (t > held) env *= std::max(0.f, 1.f - static_cast<float>((t - held) / _p.release));
        mono[static_cast<std::size_t>(i)] = s * env * _vel;
    }
    return Centre(mono);
}

Stereo Mallet(double _hz, double _hold, float _vel, const MalletParams& _p, Rng& _rng) {
    const double pitchScale = std::clamp(std::pow(261.6 / _hz, 0.3), 0.5, 1.5);
    const double longest = *std::max_element(_p.decays.begin(), _p.decays.end()) * pitchScale;
    const std::int64_t n = Frames(std::min(_hold + 0.3, longest * 4.0) + 0.02);
    std::vector<float> mono(static_cast<std::size_t>(n));
    std::array<double, 4> phase{};
    for (auto& p : phase) p = _rng.Unit();
    for (std::int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        float s = 0.f;
        for (std::size_t k = 0; k < 4; ++k) {
            const double f = _hz * _p.ratios[k];
            // Leaves out partials too close to half the sample rate, beyond which they would fold
            // back as false pitches.
            if (f > kRate * 0.45) continue;
            phase[k] += f / kRate;
            s += _p.levels[k] * static_cast<float>(std::exp(-t / (_p.decays[k] * pitchScale))) * SineCycles(phase[k]);
        }
        // The partials start at random phases, so the first sample is seldom zero; this 1.5 ms
        // ramp hides the step.
        const float attack = static_cast<float>(std::min(1.0, t / 0.0015));
        mono[static_cast<std::size_t>(i)] = s * attack * _vel * 0.7f;
    }
    // Stop cleanly rather than cut a ringing partial.
    const std::int64_t f = std::min<std::int64_t>(n, Frames(0.02));
    // Runs backwards from the last sample, which gets 0; the factor rises to nearly 1 where the
    // fade begins.
    for (std::int64_t i = 0; i < f; ++i) mono[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / static_cast<float>(f);
    return Centre(mono);
}

// The buffer serves as both output and delay line: after one period of noise, each sample is the
// damped average of two neighbours about a period earlier.
Stereo PluckString(double _hz, double _hold, float _vel, float _bright, float _sustain, Rng& _rng) {
    const double period = kRate / _hz;
    const double ringSeconds = std::min(_hold + 0.25, 4.0);
    const std::int64_t n = Frames(ringSeconds + 0.1);
    std::vector<float> y(static_cast<std::size_t>(n), 0.f);
    // The excitation: one period of noise softened by a low-pass, darker for soft notes, without DC.
    const auto len = std::min<std::size_t>(y.size(), static_cast<std::size_t>(std::ceil(period)) + 1);
    OnePole ex;
    ex.SetCutoff(800.0 + 6000.0 * _bright * _vel);
    float mean = 0.f;
    for (std::size_t i = 0; i < len; ++i) mean += y[i] = ex.Low(_rng.Noise());
    mean /= static_cast<float>(std::max<std::size_t>(len, 1));
    // The averaging loop passes a constant offset undamped except for _sustain, so one left here
    // would die away slowly.
    for (std::size_t i = 0; i < len; ++i) y[i] -= mean;
    // Two-point averaging adds half a sample of delay; the rest is read fractionally to keep the tuning.
    const double d = std::max(1.5, period - 0.5);
    for (std::size_t i = len; i < y.size(); ++i) {
        const double pos = static_cast<double>(i) - d;
        const auto i0 = static_cast<std::size_t>(pos);
        const auto fr = static_cast<float>(pos - static_cast<double>(i0));
        const float a = y[i0] + fr * (y[i0 + 1] - y[i0]);
        const float b = i0 >= 1 ? y[i0 - 1] + fr * (y[i0] - y[i0 - 1]) : a;
        y[i] = _sustain * 0.5f * (a + b);
    }
    // Damp the string quickly once released, then fade the very end.
    OnePole tone;
    tone.SetCutoff(5000);
    // Done after the loop has finished, because shaping samples while they still feed the delay
    // would change the string's decay.
    for (std::int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        float g = static_cast<float>(std::min(1.0, t / 0.001));  // a plectrum, not a click
        if (t > _hold) g = static_cast<float>(std::exp(-(t - _hold) / 0.08));
        y[static_cast<std::size_t>(i)] = tone.Low(y[static_cast<std::size_t>(i)]) * g * _vel * 0.9f;
    }
    const std::int64_t f = std::min<std::int64_t>(n, Frames(0.03));
    for (std::int64_t i = 0; i < f; ++i) y[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / static_cast<float>(f);
    return Centre(y);
}

Stereo BreathyLead(double _hz, double _hold, float _vel, Rng& _rng) {
    const double release = 0.18;
    const std::int64_t n = Frames(_hold + release);
    std::vector<float> mono(static_cast<std::size_t>(n));
    Biquad breath;
    breath.Set(Biquad::Kind::Band, _hz * 2.0, 2.0);
    double phase = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Vibrato sets in at 0.25 s and is full at 0.65 s, so short notes stay steady.
        const double vib = 1.0 + 0.004 * std::clamp((t - 0.25) / 0.4, 0.0, 1.0) * SineCycles(5.2 * t);
        phase += _hz * vib / kRate;
        const float tone = SineCycles(phase) + 0.22f * SineCycles(2 * phase) + 0.08f * SineCycles(3 * phase);
        const float env = Adsr(t, _hold, 0.07, 0.2, 0.8f, release);
        const float chiff = static_cast<float>(std::exp(-t / 0.05));
        // Breath noise starts at 0.62 and settles towards 0.12; after 0.05 s it is about 0.30.
        const float b = breath.Process(_rng.Noise()) * (0.12f + 0.5f * chiff);
        mono[static_cast<std::size_t>(i)] = (tone * 0.8f + b) * env * _vel * 0.6f;
    }
    return Centre(mono);
}

Stereo BrassLead(double _hz, double _hold, float _vel, Rng& _rng) {
    const double release = 0.15;
    const std::int64_t n = Frames(_hold + release);
    std::vector<float> mono(static_cast<std::size_t>(n));
    const int partials = std::max(1, std::min(10, static_cast<int>(kRate * 0.45 / _hz)));
    double phase = _rng.Unit();
    OnePole lp;
    lp.SetCutoff(3500);
    for (std::int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float env = Adsr(t, _hold, 0.04, 0.25, 0.75f, release);
        // The tone opens as the note swells: brightness follows loudness, as in a horn.
        const float bright = 0.25f + 0.55f * env * (0.6f + 0.4f * _vel);
        const double vib = 1.0 + 0.003 * std::clamp((t - 0.3) / 0.4, 0.0, 1.0) * SineCycles(5.5 * t);
        phase += _hz * vib / kRate;
        float s = 0.f, a = 1.f;
        // With bright at 0.5 the levels run 1, 0.25, 0.083, so a louder moment lifts the high
        // partials most.
        for (int k = 1; k <= partials; ++k) {
            s += a / static_cast<float>(k) * SineCycles(phase * k);
            a *= bright;
        }
        mono[static_cast<std::size_t>(i)] = lp.Low(s) * env * _vel * 0.55f;
    }
    return Centre(mono);
}

Stereo RoundBass(double _hz, double _hold, float _vel, float _grit, Rng& _rng) {
    const double release = 0.12;
    const std::int64_t n = Frames(_hold + release);
    std::vector<float> mono(static_cast<std::size_t>(n));
    (void)_rng;
    double phase = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += _hz / kRate;
        // The harmonics fall to 0.4 of their first level: with _grit 0.5 the second goes from 0.5
        // to 0.2, the third from 0.225 to 0.09.
        const float g = _grit * static_cast<float>(0.4 + 0.6 * std::exp(-t / 0.15));
        const float s = SineCycles(phase) + g * SineCycles(2 * phase) + g * 0.45f * SineCycles(3 * phase);
        const float env = Adsr(t, _hold, 0.006, 0.35, 0.7f, release);
        mono[static_cast<std::size_t>(i)] = s * env * _vel * 0.7f;
    }
    return Centre(mono);
}

}  // namespace audiogen
