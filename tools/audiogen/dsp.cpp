/*
 * Holds the synth's shared signal tools: the sine table behind SineCycles, the mixing of rendered
 * sounds into a longer buffer, filter coefficients and the note envelope. Stereo takes its length
 * from the left channel alone, so both channels must stay equally long.
 */
#include "dsp.hpp"

#include <algorithm>

namespace audiogen {

namespace detail {

// The extra last entry lets SineCycles read the next value at index 4095 without wrapping.
const std::array<float, kSineSize + 1> kSineTable = [] {
    std::array<float, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i) t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSineSize));
    return t;
}();

}  // namespace detail

void Stereo::Mix(const Stereo& _src, std::int64_t _at, float _gain) {
    const auto n = static_cast<std::int64_t>(size());
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(_src.size()); ++i) {
        const std::int64_t j = _at + i;
        // A negative start drops the head of the source: at -3, its frame 3 lands on frame 0.
        if (j < 0) continue;
        if (j >= n) break;
        l[static_cast<std::size_t>(j)] += _src.l[static_cast<std::size_t>(i)] * _gain;
        r[static_cast<std::size_t>(j)] += _src.r[static_cast<std::size_t>(i)] * _gain;
    }
}

void Stereo::MixWrapped(const Stereo& _src, std::int64_t _at, float _gain) {
    const auto n = static_cast<std::int64_t>(size());
    if (n == 0) return;
    // The remainder of a negative number is negative in C++, hence the second step: -30 in a
    // 100-frame loop becomes 70.
    std::int64_t j = ((_at % n) + n) % n;
    for (std::size_t i = 0; i < _src.size(); ++i) {
        l[static_cast<std::size_t>(j)] += _src.l[i] * _gain;
        r[static_cast<std::size_t>(j)] += _src.r[i] * _gain;
        if (++j == n) j = 0;
    }
}

void Stereo::Scale(float _gain) {
    for (auto& v : l) v *= _gain;
    for (auto& v : r) v *= _gain;
}

float Stereo::Peak() const {
    float p = 0.f;
    for (float v : l) p = std::max(p, std::fabs(v));
    for (float v : r) p = std::max(p, std::fabs(v));
    return p;
}

// Only coefficients change here; the filter memory is kept, so retuning in mid-sound doesn't
// restart the filter. The clamp holds the frequency below half the sample rate, and dividing by a0
// spares Process that term.
void Biquad::Set(Kind _kind, double _hz, double _q) {
    const double w = kTwoPi * std::clamp(_hz, 10.0, kRate * 0.45) / kRate;
    const double cw = std::cos(w), alpha = std::sin(w) / (2.0 * std::max(_q, 0.05));
    double b0 = 0, b1 = 0, b2 = 0;
    switch (_kind) {
        case Kind::Low: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2; break;
        case Kind::High: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2; break;
        case Kind::Band: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    const double a0 = 1 + alpha;
    m_b0 = static_cast<float>(b0 / a0);
    m_b1 = static_cast<float>(b1 / a0);
    m_b2 = static_cast<float>(b2 / a0);
    m_a1 = static_cast<float>(-2 * cw / a0);
    m_a2 = static_cast<float>((1 - alpha) / a0);
}

float Adsr(double _t, double _hold, double _a, double _d, float _s, double _r) {
    if (_t < 0) return 0.f;
    auto held = [&](double t) -> double {
        if (t < _a) return t / _a;
        if (t < _a + _d) return 1.0 - (1.0 - _s) * (t - _a) / _d;
        return _s;
    };
    if (_t < _hold) return static_cast<float>(held(_t));
    // The release starts from the level actually reached, so a note let go early doesn't jump:
    // with a 0.1 s attack held for 0.05 s it falls from 0.5, passing 0.125 halfway through the
    // release.
    const double level = held(_hold);
    const double k = (_t - _hold) / std::max(_r, 1e-4);
    if (k >= 1) return 0.f;
    // A curved release sounds more natural than a straight line but still lands on zero.
    return static_cast<float>(level * (1 - k) * (1 - k));
}

}  // namespace audiogen
