#include "music_mix.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "effects.hpp"

namespace audiogen {

namespace {

std::int64_t BarFrame(int _bar, double _barSeconds) { return Frames(_bar * _barSeconds); }

struct Bus {
    Stereo dry, room, echo;
    explicit Bus(std::size_t _n) : dry(_n), room(_n), echo(_n) {}
};

// Renders notes into a bus (frames from the section start); nothing is wrapped here.
void Play(Bus& _bus, const std::vector<Note>& _notes, double _beatSeconds, std::uint64_t _seed, bool _onlyFront, bool _onlyBed) {
    std::uint64_t k = _seed;
    for (const auto& n : _notes) {
        ++k;
        const auto& info = Info(n.inst);
        if ((_onlyFront && info.stem != Stem::Front) || (_onlyBed && info.stem != Stem::Bed)) continue;
        const Stereo s = RenderNote(n.inst, MidiToHz(n.pitch), n.beats * _beatSeconds, n.vel, k * 0x9E3779B97F4A7C15ull);
        float gl, gr;
        PanGains(n.pan, gl, gr);
        Stereo panned(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            panned.l[i] = s.l[i] * gl;
            panned.r[i] = s.r[i] * gr;
        }
        const std::int64_t at = Frames(n.beat * _beatSeconds);
        _bus.dry.Mix(panned, at, info.gain);
        if (info.reverbSend > 0) _bus.room.Mix(panned, at, info.gain * info.reverbSend);
        if (info.delaySend > 0) _bus.echo.Mix(panned, at, info.gain * info.delaySend);
    }
}

// Dry + echo + room of a bus; the echo also feeds the room.
Stereo Finish(Bus& _bus, const ThemeMix& _mix, double _beatSeconds) {
    Stereo echo = PingPong(_bus.echo, _mix.echoBeats * _beatSeconds, _mix.echoFeedback, 3500.0);
    Stereo out = _bus.dry;
    out.Mix(echo, 0, _mix.echo);
    _bus.room.Mix(echo, 0, _mix.echo * 0.5f);
    const Stereo room = Reverb(_bus.room, _mix.room);
    out.Mix(room, 0, _mix.wet);
    RemoveDc(out);
    return out;
}

float Smooth(double _x) {
    const double t = std::clamp(_x, 0.0, 1.0);
    return static_cast<float>(t * t * (3 - 2 * t));
}

}  // namespace

RenderedTheme MixTheme(const ThemeInfo& _theme, const ThemeScore& _score) {
    const double beat = 60.0 / _theme.bpm, bar = 4 * beat;
    const int L = _theme.loopBars;
    RenderedTheme out;
    out.loopStart = BarFrame(1, bar);
    out.loopEnd = BarFrame(1 + L, bar);
    const std::int64_t total = BarFrame(2 + L, bar);
    const std::int64_t period = out.loopEnd - out.loopStart;
    // Room for the longest ring-out of the last notes, the echoes and the room tail before folding.
    const std::int64_t spill = Frames(11.0);
    const auto linear = static_cast<std::size_t>(period + spill);

    // Bed and front are mixed apart so the intro can bring them in at different speeds.
    std::array<Stereo, 2> cyclic, tailSpill;
    for (int stem = 0; stem < 2; ++stem) {
        Bus bus(linear);
        Play(bus, _score.loop, beat, 1000 + static_cast<std::uint64_t>(stem), stem == 1, stem == 0);
        Stereo lin = Finish(bus, _score.mix, beat);
        FadeEdges(lin, 0.0, 0.5);  // the far end of the ring-out is far below hearing; make it end at zero
        Stereo& c = cyclic[static_cast<std::size_t>(stem)];
        c = Stereo(static_cast<std::size_t>(period));
        c.MixWrapped(lin, 0);
        // What rings past the loop end when the theme is let go: the start of the tail bar.
        Stereo& t = tailSpill[static_cast<std::size_t>(stem)];
        t = Stereo(static_cast<std::size_t>(total - out.loopEnd));
        for (std::int64_t k = 1; k * period < static_cast<std::int64_t>(linear); ++k) {
            Stereo part;
            const auto from = static_cast<std::size_t>(k * period);
            const auto to = std::min(linear, from + t.size());
            part.l.assign(lin.l.begin() + static_cast<std::ptrdiff_t>(from), lin.l.begin() + static_cast<std::ptrdiff_t>(to));
            part.r.assign(lin.r.begin() + static_cast<std::ptrdiff_t>(from), lin.r.begin() + static_cast<std::ptrdiff_t>(to));
            t.Mix(part, 0);
        }
    }

    Stereo& a = out.audio;
    a = Stereo(static_cast<std::size_t>(total));
    // Intro: the loop's last bar (so it flows into the loop start exactly as the loop end does), with the bed
    // fading in quickly and the tune and drums joining for the pickup.
    const std::int64_t intro = out.loopStart;
    for (std::int64_t i = 0; i < intro; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(intro);
        const float bed = Smooth(x / 0.12), front = Smooth((x - 0.45) / 0.27);
        const auto src = static_cast<std::size_t>(period - intro + i);
        const auto j = static_cast<std::size_t>(i);
        a.l[j] = cyclic[0].l[src] * bed + cyclic[1].l[src] * front;
        a.r[j] = cyclic[0].r[src] * bed + cyclic[1].r[src] * front;
    }
    for (std::int64_t i = 0; i < period; ++i) {
        const auto j = static_cast<std::size_t>(intro + i), s = static_cast<std::size_t>(i);
        a.l[j] = cyclic[0].l[s] + cyclic[1].l[s];
        a.r[j] = cyclic[0].r[s] + cyclic[1].r[s];
    }
    // Tail: the ring-out of the loop plus the closing chord, fading to silence by the file's end.
    Bus endBus(static_cast<std::size_t>(total - out.loopEnd));
    Play(endBus, _score.ending, beat, 5000, false, false);
    Stereo ending = Finish(endBus, _score.mix, beat);
    const std::int64_t tail = total - out.loopEnd;
    for (std::int64_t i = 0; i < tail; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(tail);
        const float g = 1.f - Smooth((x - 0.3) / 0.7);
        const auto j = static_cast<std::size_t>(out.loopEnd + i), s = static_cast<std::size_t>(i);
        a.l[j] = (tailSpill[0].l[s] + tailSpill[1].l[s] + ending.l[s]) * g;
        a.r[j] = (tailSpill[0].r[s] + tailSpill[1].r[s] + ending.r[s]) * g;
    }
    // One gain for the whole file keeps the loop seamless.
    NormalizePeak(a, -1.f);

    std::string pts;
    for (int b = 0; b <= 1 + L; ++b) {
        out.points.push_back(b * bar);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%.6f", b ? "," : "", b * bar);
        pts += buf;
    }
    out.comments = {"TITLE=" + _theme.key, "BPM=" + std::to_string(_theme.bpm), "LOOPSTART=" + std::to_string(out.loopStart),
                    "LOOPEND=" + std::to_string(out.loopEnd), "OZLA_POINTS=" + pts};
    return out;
}

}  // namespace audiogen
