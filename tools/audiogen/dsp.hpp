#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace audiogen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

/// Small seeded generator (xorshift64*): the same seed gives the same assets on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t _seed) : m_state(_seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        if (m_state == 0) m_state = 1;
    }
    std::uint64_t Next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1Dull;
    }
    /// Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    /// Uniform in [_a, _b).
    double Range(double _a, double _b) { return _a + (_b - _a) * Unit(); }
    /// Uniform integer in [0, _n).
    int Below(int _n) { return _n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(_n)); }
    /// White noise in [-1, 1).
    float Noise() { return static_cast<float>(Unit() * 2.0 - 1.0); }

private:
    std::uint64_t m_state;
};

/// Interleaving is left to the writer; the synth works on separate channels.
struct Stereo {
    std::vector<float> l, r;
    Stereo() = default;
    explicit Stereo(std::size_t _frames) : l(_frames, 0.f), r(_frames, 0.f) {}
    std::size_t size() const { return l.size(); }
    void Resize(std::size_t _frames) {
        l.resize(_frames, 0.f);
        r.resize(_frames, 0.f);
    }
    /// Adds `_src` scaled by `_gain`, starting at frame `_at`; frames past the end are dropped.
    void Mix(const Stereo& _src, std::int64_t _at, float _gain = 1.f);
    /// Adds `_src` starting at `_at`, wrapping every frame modulo size() (loop-section rendering).
    void MixWrapped(const Stereo& _src, std::int64_t _at, float _gain = 1.f);
    void Scale(float _gain);
    float Peak() const;
};

namespace detail {
constexpr int kSineBits = 12;
constexpr int kSineSize = 1 << kSineBits;
/// One sine cycle plus a guard entry; filled before main (never used during static initialisation).
extern const std::array<float, kSineSize + 1> kSineTable;
}  // namespace detail

/// A fast sine: a 4096-entry table with linear interpolation, phase in cycles.
inline float SineCycles(double _phase) {
    const double p = (_phase - std::floor(_phase)) * detail::kSineSize;
    int i = static_cast<int>(p);
    if (i >= detail::kSineSize) i = detail::kSineSize - 1;
    const float f = static_cast<float>(p - i);
    const float a = detail::kSineTable[static_cast<std::size_t>(i)];
    return a + f * (detail::kSineTable[static_cast<std::size_t>(i) + 1] - a);
}

inline double MidiToHz(double _note) { return 440.0 * std::pow(2.0, (_note - 69.0) / 12.0); }
inline float DbToGain(float _db) { return std::pow(10.f, _db / 20.f); }

/// Equal-power pan: -1 left, 0 centre, 1 right.
inline void PanGains(float _pan, float& _l, float& _r) {
    const double a = (static_cast<double>(_pan) + 1.0) * 0.25 * kPi;
    _l = static_cast<float>(std::cos(a) * 1.41421356);
    _r = static_cast<float>(std::sin(a) * 1.41421356);
}

/// One-pole low-pass (the cheapest smoothing there is).
class OnePole {
public:
    void SetCutoff(double _hz) { m_a = static_cast<float>(1.0 - std::exp(-kTwoPi * _hz / kRate)); }
    float Low(float _x) { return m_z += m_a * (_x - m_z); }
    float High(float _x) { return _x - Low(_x); }

private:
    float m_a = 1.f;
    float m_z = 0.f;
};

/// RBJ biquad; the cutoff may move per sample for sweeps.
class Biquad {
public:
    enum class Kind { Low, High, Band };
    void Set(Kind _kind, double _hz, double _q);
    float Process(float _x) {
        const float y = m_b0 * _x + m_z1;
        m_z1 = m_b1 * _x - m_a1 * y + m_z2;
        m_z2 = m_b2 * _x - m_a2 * y;
        return y;
    }

private:
    float m_b0 = 1.f, m_b1 = 0.f, m_b2 = 0.f, m_a1 = 0.f, m_a2 = 0.f;
    float m_z1 = 0.f, m_z2 = 0.f;
};

/// Attack-decay-sustain-release level at time `_t` of a note held for `_hold` seconds.
float Adsr(double _t, double _hold, double _a, double _d, float _s, double _r);

/// Frames for a duration in seconds.
inline std::int64_t Frames(double _seconds) { return static_cast<std::int64_t>(std::llround(_seconds * kRate)); }

}  // namespace audiogen
