/*
 * Processes whole stereo buffers after they are rendered. Reverb and PingPong return only the
 * effect, without the dry input, and at the input's length, so a tail is kept only as far as the
 * input has silence to hold it. The remaining functions change the buffer in place; NormalizePeak
 * belongs last, since DC removal and fades can alter the peak it sets.
 */
#include "effects.hpp"

#include <algorithm>
#include <array>

namespace audiogen {

namespace {

// Freeverb's tunings (in samples at 44.1 kHz); the right side adds a fixed spread.
constexpr std::array<int, 8> kCombs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllpasses{556, 441, 341, 225};
// Lengthens every right-hand delay by 23 samples, so the two sides echo at different times and the
// mono feed comes out as stereo.
constexpr int kSpread = 23;

// A delay line that feeds back through a low-pass, so each repeat is duller than the last. The
// feedback must stay below 1 or the sound would grow without end.
class Comb {
public:
    explicit Comb(int _len) : m_buf(static_cast<std::size_t>(_len), 0.f) {}
    float Process(float _x, float _feedback, float _damp) {
        const float y = m_buf[m_pos];
        m_store = y * (1.f - _damp) + m_store * _damp;
        m_buf[m_pos] = _x + m_store * _feedback;
        if (++m_pos == m_buf.size()) m_pos = 0;
        return y;
    }

private:
    std::vector<float> m_buf;
    std::size_t m_pos = 0;
    float m_store = 0.f;
};

// Thickens the echoes: a single 1 comes out as -1 at once, then as 1, 0.5, 0.25 at each further
// delay length.
class Allpass {
public:
    explicit Allpass(int _len) : m_buf(static_cast<std::size_t>(_len), 0.f) {}
    float Process(float _x) {
        const float b = m_buf[m_pos];
        const float y = b - _x;
        m_buf[m_pos] = _x + b * 0.5f;
        if (++m_pos == m_buf.size()) m_pos = 0;
        return y;
    }

private:
    std::vector<float> m_buf;
    std::size_t m_pos = 0;
};

void ReverbSide(const std::vector<float>& _in, std::vector<float>& _out, int _spread, float _feedback, float _damp) {
    std::vector<Comb> combs;
    std::vector<Allpass> aps;
    for (int c : kCombs) combs.emplace_back(c + _spread);
    for (int a : kAllpasses) aps.emplace_back(a + _spread);
    for (std::size_t i = 0; i < _in.size(); ++i) {
        // Scaled down because the combs build up: at feedback 0.98 a steady input can grow
        // fiftyfold in each of the eight.
        const float x = _in[i] * 0.015f;
        float y = 0.f;
        for (auto& c : combs) y += c.Process(x, _feedback, _damp);
        for (auto& a : aps) y = a.Process(y);
        _out[i] = y;
    }
}

}  // namespace

Stereo Reverb(const Stereo& _in, const ReverbParams& _p) {
    const float feedback = 0.7f + 0.28f * std::clamp(_p.room, 0.f, 1.f);
    const float damp = 0.4f * std::clamp(_p.damp, 0.f, 1.f);
    // Both sides hear both inputs, so a hard-panned note still fills the room.
    std::vector<float> mono(_in.size());
    for (std::size_t i = 0; i < _in.size(); ++i) mono[i] = _in.l[i] + _in.r[i];
    Stereo wet(_in.size());
    ReverbSide(mono, wet.l, 0, feedback, damp);
    ReverbSide(mono, wet.r, kSpread, feedback, damp);
    const float w = std::clamp(_p.width, 0.f, 1.f);
    // Width 1 gives a = 1, b = 0 and leaves the sides apart; width 0 gives 0.5 each, which is
    // mono.
    const float a = 0.5f + 0.5f * w, b = 0.5f - 0.5f * w;
    for (std::size_t i = 0; i < wet.size(); ++i) {
        const float l = wet.l[i], r = wet.r[i];
        wet.l[i] = a * l + b * r;
        wet.r[i] = a * r + b * l;
    }
    return wet;
}

// Two delay lines feed each other. Leaving the tone filter aside, a left-hand 1 returns as 0.5 on
// the left after one delay, 0.5 × feedback on the right after two, then 0.5 × feedback² on the
// left.
Stereo PingPong(const Stereo& _in, double _delaySeconds, float _feedback, double _toneHz) {
    const auto d = static_cast<std::size_t>(std::max<std::int64_t>(1, Frames(_delaySeconds)));
    Stereo out(_in.size());
    std::vector<float> bl(d, 0.f), br(d, 0.f);
    OnePole tl, tr;
    tl.SetCutoff(_toneHz);
    tr.SetCutoff(_toneHz);
    std::size_t p = 0;
    for (std::size_t i = 0; i < _in.size(); ++i) {
        // Both lines are read before either is written, since each one's input needs the other's
        // old sample.
        const float yl = bl[p], yr = br[p];
        out.l[i] = yl;
        out.r[i] = yr;
        // The input enters on the left only (summed), then bounces across.
        bl[p] = tl.Low((_in.l[i] + _in.r[i]) * 0.5f + yr * _feedback);
        br[p] = tr.Low(yl * _feedback);
        if (++p == d) p = 0;
    }
    return out;
}

void RemoveDc(Stereo& _s) {
    // A one-pole DC blocker: y = x - x1 + R y1, with the corner near 20 Hz.
    const float rr = static_cast<float>(1.0 - kTwoPi * 20.0 / kRate);
    for (auto* ch : {&_s.l, &_s.r}) {
        // Each channel starts with empty memory, so a constant offset passes at first and dies
        // away with a time constant of about 8 ms.
        float x1 = 0.f, y1 = 0.f;
        for (auto& v : *ch) {
            const float y = v - x1 + rr * y1;
            x1 = v;
            y1 = y;
            v = y;
        }
    }
}

void FadeEdges(Stereo& _s, double _in, double _out) {
    const auto n = static_cast<std::int64_t>(_s.size());
    // Fades longer than the sound are cut to its length; where the two overlap, their gains
    // multiply.
    const std::int64_t fi = std::min(n, Frames(_in)), fo = std::min(n, Frames(_out));
    for (std::int64_t i = 0; i < fi; ++i) {
        const auto g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fi)));
        _s.l[static_cast<std::size_t>(i)] *= g;
        _s.r[static_cast<std::size_t>(i)] *= g;
    }
    for (std::int64_t i = 0; i < fo; ++i) {
        const auto g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fo)));
        const auto j = static_cast<std::size_t>(n - 1 - i);
        _s.l[j] *= g;
        _s.r[j] *= g;
    }
}

void NormalizePeak(Stereo& _s, float _db) {
    const float p = _s.Peak();
    // Near-silence is left alone, which avoids dividing by zero. Both channels share one gain, so
    // the stereo balance holds: a peak of 0.25 with a 0 dB target is scaled by 4.
    if (p > 1e-9f) _s.Scale(DbToGain(_db) / p);
}

}  // namespace audiogen
