/*
 * Builds short sounds from sine tones, filtered noise and rendered instrument notes. The helpers
 * at the top each return or extend a Stereo buffer, and the recipe functions layer their results
 * at offsets given in seconds, with the reverb, where used, added last. Random detail comes from a
 * generator that each recipe creates from a constant seed, so no state passes between sounds. A
 * table ties each name to its recipe and peak level. MakeSound looks the name up, runs the recipe
 * and does the shared finishing, so levels inside a recipe matter only relative to each other.
 */
#include "sound_effects.hpp"

#include <algorithm>
#include <functional>
#include <utility>

#include "effects.hpp"
#include "instruments.hpp"
#include "voices.hpp"

namespace audiogen {

namespace {

// A tone gliding from `_f0` to `_f1` (exponentially), with a few harmonics; `_shape` 0 pure, 1 rich.
Stereo Glide(double _f0, double _f1, double _seconds, float _shape, double _attack, double _decayPower, double _wobbleHz = 0,
             double _wobbleDepth = 0) {
    const std::int64_t n = Frames(_seconds);
    Stereo out(static_cast<std::size_t>(n));
    // Phase is kept in cycles and summed sample by sample, because the frequency changes all the
    // time; multiplying the current frequency by the time would bend the pitch wrongly.
    double phase = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        const double t = static_cast<double>(i) / kRate;
        // Equal times give equal pitch ratios, so both frequencies must be above zero. From 330 to
        // 720 Hz the halfway point is sqrt(330 * 720), about 487 Hz, not the mean of 525.
        double f = _f0 * std::pow(_f1 / _f0, x);
        if (_wobbleHz > 0) f *= 1.0 + _wobbleDepth * SineCycles(_wobbleHz * t);
        phase += f / kRate;
        const float s = SineCycles(phase) + _shape * (0.35f * SineCycles(2 * phase) + 0.18f * SineCycles(3 * phase));
        // The attack is in seconds but the decay runs over the fraction of the whole length, so it
        // nears zero at the last frame whatever the duration. With power 1.6 the halfway level is
        // about 0.33.
        const float env = static_cast<float>(std::min(1.0, t / _attack) * std::pow(1.0 - x, _decayPower));
        out.l[static_cast<std::size_t>(i)] = out.r[static_cast<std::size_t>(i)] = s * env;
    }
    return out;
}

// Noise through a band-pass whose centre glides from `_f0` to `_f1`; `_swell` puts the loudest point that far in.
Stereo NoiseSweep(double _f0, double _f1, double _seconds, double _q, double _swell, Rng& _rng) {
    const std::int64_t n = Frames(_seconds);
    Stereo out(static_cast<std::size_t>(n));
    Biquad bl, br;
    for (std::int64_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        // The filters are retuned only every 32 frames to save work; frame 0 is included, so they
        // are set before their first sample.
        if (i % 32 == 0) {
            const double f = _f0 * std::pow(_f1 / _f0, x);
            bl.Set(Biquad::Kind::Band, f, _q);
            // The right band sits 3% higher and gets its own noise draws, which makes the two
            // channels differ and the sweep sound wide.
            br.Set(Biquad::Kind::Band, f * 1.03, _q);
        }
        // Both halves meet at 1 where x equals _swell. With _swell 0.3, x = 0.15 gives sin(45°) =
        // 0.71 on the way up and x = 0.65 gives cos²(45°) = 0.5 on the way down.
        const double env = x < _swell ? std::sin(0.5 * kPi * x / _swell) : std::pow(std::cos(0.5 * kPi * (x - _swell) / (1 - _swell)), 2.0);
        out.l[static_cast<std::size_t>(i)] = bl.Process(_rng.Noise()) * static_cast<float>(env);
        out.r[static_cast<std::size_t>(i)] = br.Process(_rng.Noise()) * static_cast<float>(env);
    }
    return out;
}

// A pitched instrument note at `_at` seconds into `_dst` (grown as needed).
// `_damp` > 0 chokes the note that many seconds after its start (a hand on the bar).
void Put(Stereo& _dst, Instrument _inst, double _midi, double _at, double _hold, float _vel, float _pan, std::uint64_t _seed,
         double _damp = 0) {
    Stereo s = RenderNote(_inst, MidiToHz(_midi), _hold, _vel, _seed);
    if (_damp > 0)
        for (std::size_t i = static_cast<std::size_t>(Frames(_damp)); i < s.size(); ++i) {
            // The gain is 1 exactly at _damp and falls to 37% every 12 ms after it, so the choke
            // starts without a step. A note shorter than _damp never enters the loop.
            const auto g = static_cast<float>(std::exp(-(static_cast<double>(i) / kRate - _damp) / 0.012));
            s.l[i] *= g;
            s.r[i] *= g;
        }
    const std::int64_t at = Frames(_at);
    // The buffer only ever grows, so a short late note cannot cut off the tail of an earlier one;
    // the samples are then added, and overlapping notes sum.
    if (_dst.size() < static_cast<std::size_t>(at) + s.size()) _dst.Resize(static_cast<std::size_t>(at) + s.size());
    float gl, gr;
    PanGains(_pan, gl, gr);
    for (std::size_t i = 0; i < s.size(); ++i) {
        _dst.l[static_cast<std::size_t>(at) + i] += s.l[i] * gl;
        _dst.r[static_cast<std::size_t>(at) + i] += s.r[i] * gr;
    }
}

// Layers a finished buffer at _at seconds, extending _dst first in the same way as Put so the end
// of the layer has room.
void MixAt(Stereo& _dst, const Stereo& _src, double _at, float _gain) {
    const std::int64_t at = Frames(_at);
    if (_dst.size() < static_cast<std::size_t>(at) + _src.size()) _dst.Resize(static_cast<std::size_t>(at) + _src.size());
    _dst.Mix(_src, at, _gain);
}

// Adds a small room: `_seconds` more of tail, `_wet` level.
void Room(Stereo& _s, float _room, float _wet, double _seconds) {
    // The silence is appended before the reverb runs, since the reverb takes this buffer as its
    // input and needs frames to ring out in. Anything mixed in after this call stays dry.
    _s.Resize(_s.size() + static_cast<std::size_t>(Frames(_seconds)));
    const Stereo wet = Reverb(_s, {_room, 0.45f, 1.f});
    _s.Mix(wet, 0, _wet);
}

// Bright high pings at random pentatonic pitches: the sparkle of magic sounds.
void Sparkle(Stereo& _s, double _from, double _to, int _count, double _lowMidi, float _vel, Rng& _rng) {
    static const int kPenta[5] = {0, 2, 4, 7, 9};
    for (int i = 0; i < _count; ++i) {
        // Each ping has its own slot, shifted by up to 30% of the slot's width, so pings stay in
        // order and never bunch up. For 0.08 to 0.4 s and six pings a slot is 0.053 s, and the
        // first lands between 0.08 and 0.096 s.
        const double at = _from + (_to - _from) * (i + 0.3 * _rng.Unit()) / _count;
        // Picks one of two octaves and then a scale step, so pitches span _lowMidi to _lowMidi +
        // 21.
        const double midi = _lowMidi + 12 * _rng.Below(2) + kPenta[_rng.Below(5)];
        Put(_s, Instrument::Glock, midi, at, 0.05, _vel * static_cast<float>(_rng.Range(0.6, 1.0)), static_cast<float>(_rng.Range(-0.7, 0.7)),
            _rng.Next());
    }
}

// A rising tone with a faint puff of noise under its start; the noise is shorter than the tone, so
// the buffer keeps the tone's length.
Stereo Jump() {
    Rng rng(11);
    Stereo s = Glide(330, 720, 0.2, 0.5f, 0.004, 1.6);
    MixAt(s, NoiseSweep(900, 2500, 0.12, 1.0, 0.3, rng), 0.0, 0.05f);
    return s;
}

Stereo DoubleJump() {
    Rng rng(12);
    Stereo s = Glide(520, 1500, 0.24, 0.4f, 0.004, 1.4);
    // Both ends are 1.5 times those of the main glide (780/520 and 2250/1500) over the same time,
    // so this layer stays a fifth above it throughout.
    MixAt(s, Glide(780, 2250, 0.24, 0.f, 0.004, 1.4), 0.0, 0.3f);
    Sparkle(s, 0.08, 0.4, 6, 88, 0.5f, rng);
    Room(s, 0.5f, 0.5f, 0.6);
    return s;
}

Stereo WallJump() {
    Rng rng(13);
    // The scrape: gritty noise, chopped into tiny grains, dragged down against the wall.
    Stereo s = NoiseSweep(3200, 1200, 0.09, 1.5, 0.2, rng);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The gain swings between 0.10 and 1.0, 140 times a second.
        const float grain = 0.55f + 0.45f * SineCycles(static_cast<double>(i) * 140.0 / kRate);
        s.l[i] *= grain;
        s.r[i] *= grain;
    }
    // Boosted before the spring is mixed in, so the factor applies to the scrape alone. The spring
    // enters at 0.06 s and overlaps the scrape's last 30 ms.
    s.Scale(2.2f);
    // The spring: a bouncing tone that wobbles and rises.
    MixAt(s, Glide(260, 620, 0.32, 0.35f, 0.004, 1.3, 22, 0.08), 0.06, 0.9f);
    return s;
}

Stereo Landing() {
    Rng rng(14);
    const std::int64_t n = Frames(0.22);
    Stereo s(static_cast<std::size_t>(n));
    double phase = 0;
    OnePole lp;
    lp.SetCutoff(700);
    for (std::int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The thump drops from 130 Hz towards 55 Hz, reaching about 83 Hz after 30 ms.
        phase += (55.0 + 75.0 * std::exp(-t / 0.03)) / kRate;
        const float body = SineCycles(phase) * static_cast<float>(std::exp(-t / 0.06));
        const float dust = lp.Low(rng.Noise()) * static_cast<float>(std::exp(-t / 0.025)) * 1.2f;
        // The 1 ms ramp keeps the noise, which is loudest at the very start, from beginning with a
        // click.
        s.l[static_cast<std::size_t>(i)] = s.r[static_cast<std::size_t>(i)] = (body + dust) * static_cast<float>(std::min(1.0, t / 0.001));
    }
    return s;
}

Stereo Duck() {
    Rng rng(15);
    Stereo s = NoiseSweep(3500, 350, 0.38, 1.2, 0.35, rng);
    // The quiet falling tone ends at 0.32 s, inside the 0.38 s of noise, and adds a hint of pitch
    // to the swish.
    MixAt(s, Glide(700, 240, 0.3, 0.f, 0.02, 1.2), 0.02, 0.12f);
    return s;
}

Stereo LosingPower() {
    Stereo s = Glide(640, 150, 1.1, 0.8f, 0.01, 1.2, 7, 0.05);
    // The slightly higher second voice beats against the first, at about 12 Hz at the start and 3
    // Hz at the end; its different wobble rate keeps the two from moving in step.
    MixAt(s, Glide(652, 153, 1.1, 0.4f, 0.01, 1.2, 5.5, 0.05), 0.0, 0.6f);
    // The wobble grows as the power drains.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(s.size());
        // The lowest gain is 1 - 0.5x: no tremolo at the start, dips to half at the end. This must
        // run before Room, which lengthens the buffer and would stretch x over the tail.
        const float trem = static_cast<float>(1.0 - 0.5 * x * (0.5 + 0.5 * SineCycles(static_cast<double>(i) * 9.0 / kRate)));
        s.l[i] *= trem;
        s.r[i] *= trem;
    }
    Room(s, 0.4f, 0.3f, 0.5);
    return s;
}

Stereo Death() {
    Rng rng(16);
    Stereo s;
    // A falling minor-pentatonic chime on soft, round bars: sad but gentle.
    const double notes[5] = {81, 76, 72, 69, 64};  // A5 E5 C5 A4 E4
    const MalletParams soft{{1.0, 2.0, 3.0, 4.2}, {1.0f, 0.25f, 0.08f, 0.04f}, {1.4, 0.45, 0.25, 0.12}};
    for (int i = 0; i < 5; ++i) {
        Stereo n = Mallet(MidiToHz(notes[i]), 1.2, 0.8f - 0.08f * i, soft, rng);
        float gl, gr;
        // Mallet is called directly instead of through Put, so the panning is done here: even
        // notes lean left, odd notes right.
        PanGains(i % 2 ? 0.25f : -0.25f, gl, gr);
        for (std::size_t k = 0; k < n.size(); ++k) {
            n.l[k] *= gl;
            n.r[k] *= gr;
        }
        MixAt(s, n, 0.16 * i, 1.f);
    }
    Room(s, 0.8f, 0.7f, 1.2);
    return s;
}

Stereo MagicBall() {
    Rng rng(17);
    const std::int64_t n = Frames(1.4);
    Stereo s(static_cast<std::size_t>(n));
    OnePole lp;
    double p1 = 0, p2 = 0, p3 = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        const double t = static_cast<double>(i) / kRate;
        if (i % 64 == 0) lp.SetCutoff(400 + 3200 * x);  // opens as it swells
        p1 += 220.0 / kRate;
        // The 1.8 Hz offset from the first voice makes the hum beat slowly; harmonic k beats k
        // times as fast. The third voice, at 330 Hz, is a fifth above.
        p2 += 221.8 / kRate;
        p3 += 330.0 / kRate;
        float hum = 0.f;
        for (int k = 1; k <= 6; ++k) hum += (SineCycles(p1 * k) + SineCycles(p2 * k)) / static_cast<float>(k);
        hum += 0.4f * SineCycles(p3);
        const float trem = 0.8f + 0.2f * SineCycles(6.0 * t);
        // Swells as x^1.5 up to x = 0.9, then a straight release takes it to zero. The release
        // factor is 1 at 0.9, so there is no jump; at x = 0.95 the level is 0.93 * 0.5, about
        // 0.46.
        const double env = std::pow(x, 1.5) * (x < 0.9 ? 1.0 : (1.0 - x) / 0.1);
        s.l[static_cast<std::size_t>(i)] = s.r[static_cast<std::size_t>(i)] = lp.Low(hum) * trem * static_cast<float>(env) * 0.3f;
    }
    Sparkle(s, 0.7, 1.3, 5, 86, 0.25f, rng);
    Room(s, 0.6f, 0.4f, 0.8);
    return s;
}

Stereo Feather() {
    Rng rng(18);
    Stereo s;
    const double notes[4] = {84, 88, 91, 96};  // C6 E6 G6 C7, quick and rising
    for (int i = 0; i < 4; ++i) Put(s, Instrument::Glock, notes[i], 0.055 * i, 0.3, 0.8f, -0.3f + 0.2f * i, 200 + static_cast<std::uint64_t>(i));
    // The bell falls on 4 * 0.055 s, the next step after the four rising notes.
    Put(s, Instrument::Bell, 96, 0.22, 0.6, 0.4f, 0.f, 210);
    Sparkle(s, 0.18, 0.6, 5, 93, 0.3f, rng);
    Room(s, 0.65f, 0.55f, 1.0);
    return s;
}

Stereo EndPanel() {
    Stereo s;
    // A little fanfare: a triplet pickup into a held major chord.
    const double lead[3] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) Put(s, Instrument::Brass, lead[i], 0.11 * i, 0.09, 0.75f, 0.f, 300 + static_cast<std::uint64_t>(i));
    // The held note and chord start at 0.33 s, the fourth step of the 0.11 s pickup, so moving one
    // timing means moving the others.
    Put(s, Instrument::Brass, 79, 0.33, 0.8, 0.9f, 0.f, 310);
    const double chord[3] = {60, 64, 67};
    for (int i = 0; i < 3; ++i) Put(s, Instrument::Brass, chord[i], 0.33, 0.8, 0.55f, -0.4f + 0.4f * i, 320 + static_cast<std::uint64_t>(i));
    Put(s, Instrument::Glock, 91, 0.33, 0.5, 0.6f, 0.3f, 330);
    Put(s, Instrument::Glock, 96, 0.44, 0.5, 0.5f, -0.3f, 331);
    Room(s, 0.7f, 0.5f, 1.0);
    return s;
}

Stereo TwoNotes(double _first, double _second, Instrument _inst, float _vel, std::uint64_t _seed) {
    Stereo s;
    // The first note is choked at 0.09 s, just as the second starts, so the pitches do not blur.
    // The second uses _seed + 1, so callers should leave a gap between their seeds.
    Put(s, _inst, _first, 0.0, 0.08, _vel, -0.1f, _seed, 0.09);
    Put(s, _inst, _second, 0.09, 0.15, _vel, 0.1f, _seed + 1);
    Room(s, 0.3f, 0.25f, 0.3);
    return s;
}

Stereo Cursor() {
    Rng rng(21);
    const std::int64_t n = Frames(0.05);
    Stereo s(static_cast<std::size_t>(n));
    double phase = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 2400.0 / kRate;
        // The noise fades much faster than the tone and so colours only the onset. By the end of
        // the 50 ms the tone is down to about 0.2%, so the buffer can stop there.
        const float v = (SineCycles(phase) * 0.8f + rng.Noise() * 0.15f * static_cast<float>(std::exp(-t / 0.002))) *
                        static_cast<float>(std::exp(-t / 0.008) * std::min(1.0, t / 0.0005));
        s.l[static_cast<std::size_t>(i)] = s.r[static_cast<std::size_t>(i)] = v;
    }
    return s;
}

Stereo ViewPhoto() {
    Rng rng(22);
    Stereo s;
    // The shutter: two short clicks of filtered noise, open then close.
    for (int k = 0; k < 2; ++k) {
        const std::int64_t n = Frames(0.03);
        Stereo c(static_cast<std::size_t>(n));
        // A fresh filter per click, so the second does not start with the first one's ringing.
        Biquad bp;
        bp.Set(Biquad::Kind::Band, k == 0 ? 3000 : 2200, 1.5);
        for (std::int64_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            c.l[static_cast<std::size_t>(i)] = c.r[static_cast<std::size_t>(i)] =
                bp.Process(rng.Noise()) * static_cast<float>(std::exp(-t / 0.006)) * 4.f;
        }
        MixAt(s, c, 0.07 * k, 1.f);
    }
    // Then a bright chime: the photo appears.
    Put(s, Instrument::Bell, 84, 0.12, 0.3, 0.5f, -0.2f, 400);
    Put(s, Instrument::Glock, 91, 0.16, 0.3, 0.5f, 0.2f, 401);
    Room(s, 0.55f, 0.4f, 0.8);
    return s;
}

Stereo VolumeBlip() {
    const std::int64_t n = Frames(0.08);
    Stereo s(static_cast<std::size_t>(n));
    double phase = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        phase += 880.0 / kRate;
        // A quarter sine rises over the first sixth of the sound, about 13 ms, while the power
        // curve brings it to zero at the end.
        const float env = static_cast<float>(std::sin(kPi * std::min(1.0, x * 6.0) * 0.5) * std::pow(1.0 - x, 1.5));
        s.l[static_cast<std::size_t>(i)] = s.r[static_cast<std::size_t>(i)] = SineCycles(phase) * env;
    }
    return s;
}

// Links a sound's name to the function that makes it. make is a plain function pointer, so a
// lambda in the table must not capture anything.
struct Recipe {
    const char* name;
    Stereo (*make)();
    float peakDb;  // quieter targets for the small interface sounds
};

// Table order is the order SoundNames reports. Names are compared exactly, case included, and the
// first match wins, so they must be unique.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> r{
        {"jump", Jump, -3.f},
        {"doublejump", DoubleJump, -3.f},
        {"walljump", WallJump, -3.f},
        {"jumpdown", Landing, -3.f},
        {"duck", Duck, -4.f},
        {"LosingPower", LosingPower, -3.f},
        {"OzlaDeath", Death, -2.f},
        {"MagicBall", MagicBall, -3.f},
        {"TakeFeather", Feather, -2.f},
        {"EndPanel", EndPanel, -1.f},
        {"Accept", [] { return TwoNotes(76, 83, Instrument::Marimba, 0.8f, 500); }, -4.f},
        {"Cancel", [] { return TwoNotes(79, 74, Instrument::Marimba, 0.7f, 510); }, -5.f},
        {"PCMoveCursor", Cursor, -9.f},
        {"ViewPhoto", ViewPhoto, -3.f},
        {"VolumeFeedback", VolumeBlip, -6.f},
    };
    return r;
}

}  // namespace

// Derived from the recipe table once, on first use, so the two lists cannot drift apart; the
// reference stays valid while the program runs.
const std::vector<std::string>& SoundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& r : Recipes()) n.emplace_back(r.name);
        return n;
    }();
    return names;
}

Stereo MakeSound(const std::string& _name) {
    for (const auto& r : Recipes()) {
        if (_name != r.name) continue;
        Stereo made = r.make();
        // A few milliseconds of silence first: the encoder smears a hard first transient into sample 0 otherwise.
        Stereo s(static_cast<std::size_t>(Frames(0.004)));
        s.Resize(s.size() + made.size());
        // Faded before it is mixed in: after the shift, a fade at the buffer's start would mostly
        // cover the leading silence.
        FadeEdges(made, 0.002, 0.02);
        s.Mix(made, Frames(0.004));
        RemoveDc(s);
        FadeEdges(s, 0.0, 0.02);
        // Comes last, because the DC removal and the fade before it can both change the peak.
        NormalizePeak(s, r.peakDb);
        return s;
    }
    return {};
}

}  // namespace audiogen
