#include "ui_extra.hpp"

#include <algorithm>
#include <cmath>

#include "motifs.hpp"
#include "strokes.hpp"
#include "ui_style.hpp"

namespace artgen {

namespace {

// A stage button of the extra stages: a rounded square face left plain for the stage number, the difficulty shown
// by its colour and by one to three stars along the bottom; the locked one is grey with a small padlock.
Canvas ExtraButton(int _difficulty) {
    Canvas c(168, 180);
    const glm::vec2 mn(10, 8), mx(158, 156);
    const Palette pals[4] = {kGreen, kOrange, kBerry, kGrey};
    Raised(c, mn, mx, [&](glm::vec2 _p) { return RoundBoxSdf(_p, mn, mx, 38.f); }, pals[_difficulty], false, 12.f);
    if (_difficulty == 3) {
        Padlock(c, {136, 140}, 0.34f);
        return c;
    }
    const int studs = _difficulty + 1;
    for (int i = 0; i < studs; ++i) {
        const glm::vec2 at(84.f + (i - (studs - 1) * 0.5f) * 24.f, 138.f);
        Star(c, at, 10.f, kCreamInk, 1.5f);
    }
    return c;
}

// A fat rounded arrowhead pointing up or down.
Canvas Arrow(bool _up) {
    Canvas c(128, 120);
    const float tipY = _up ? 10.f : 98.f, baseY = _up ? 92.f : 16.f;
    const std::vector<glm::vec2> tri = {{64, tipY}, {116, baseY}, {12, baseY}};
    const glm::vec2 mn(10, 8), mx(118, 100);
    Raised(c, mn, mx, [&](glm::vec2 _p) { return PolygonSdf(tri, _p); }, kOrange, false, 8.f);
    return c;
}

// A red ribbon tied in a bow across a locked group of five buttons.
Canvas Lace() {
    Canvas c(1040, 200);
    const float cy = 100.f;
    auto band = [&](glm::vec2 _p) { return std::abs(_p.y - (cy + 6.f * std::sin(_p.x / 90.f))) - 17.f; };
    const Rgba red = Hex("#d9485a"), redDark = Hex("#9a2a3c"), redLight = Hex("#f28a8a");
    SoftShadow(c, {4, cy - 30}, {1036, cy + 36}, [&](glm::vec2 _p) { return std::max(band(_p - glm::vec2(0, 5)), std::abs(_p.x - 520.f) - 512.f); }, 5.f, kShadow);
    Outlined(c, {8, cy - 28}, {1032, cy + 28}, [&](glm::vec2 _p) { return std::max(band(_p), std::abs(_p.x - 520.f) - 510.f); },
             [&](glm::vec2 _p) { return Mix(redLight, red, (_p.y - cy + 17.f) / 22.f); }, 2.5f);
    c.Shape({8, cy - 28}, {1032, cy + 28}, [&](glm::vec2 _p) { return std::max(std::abs(_p.y - (cy - 8.f + 6.f * std::sin(_p.x / 90.f))) - 2.5f, std::abs(_p.x - 520.f) - 508.f); },
            Hex("#ffffff", 0.35f));
    // The bow: two tails, two loops, the knot.
    const glm::vec2 k(520, cy);
    for (float s : {-1.f, 1.f}) {
        const std::vector<glm::vec2> tail = {k + glm::vec2(s * 6, 8), k + glm::vec2(s * 54, 84), k + glm::vec2(s * 30, 78), k + glm::vec2(s * 28, 96), k + glm::vec2(s * -8, 14)};
        Outlined(c, k - glm::vec2(70, 0), k + glm::vec2(70, 100), [&](glm::vec2 _p) { return PolygonSdf(tail, _p) - 2.f; }, [&](glm::vec2) { return red; }, 2.5f);
    }
    for (float s : {-1.f, 1.f}) {
        const glm::vec2 lc = k + glm::vec2(s * 44, -18);
        auto loop = [&, lc, s](glm::vec2 _p) {
            const glm::vec2 q = _p - lc;
            const float a = s * 0.35f, cs = std::cos(a), sn = std::sin(a);
            const glm::vec2 r(q.x * cs + q.y * sn, -q.x * sn + q.y * cs);
            const float outer = glm::length(r / glm::vec2(50, 30)) - 1.f;
            return outer * 30.f;
        };
        Outlined(c, lc - 56.f, lc + 56.f, loop, [&](glm::vec2 _p) { return Mix(redLight, red, (_p.y - lc.y + 30.f) / 50.f); }, 2.5f);
        c.Ellipse(lc + glm::vec2(s * 6, 2), {20, 10}, s * 0.35f, Rgba(glm::vec3(redDark), 0.8f));
    }
    Outlined(c, k - 26.f, k + 26.f, [&](glm::vec2 _p) { return RoundBoxSdf(_p, k - glm::vec2(20, 22), k + glm::vec2(20, 20), 10.f); },
             [&](glm::vec2 _p) { return Mix(redLight, redDark, (_p.y - k.y + 22.f) / 42.f); }, 2.5f);
    return c;
}

Canvas PageArrow(bool _right) {
    Canvas c(136, 146);
    const glm::vec2 ctr(68, 64);
    Raised(c, ctr - 58.f, ctr + 58.f, [&](glm::vec2 _p) { return glm::length(_p - ctr) - 58.f; }, kTeal, false, 10.f);
    Strokes v;
    if (_right) v.Path({ctr + glm::vec2(-10, -28), ctr + glm::vec2(16, 0), ctr + glm::vec2(-10, 28)});
    else v.Path({ctr + glm::vec2(10, -28), ctr + glm::vec2(-16, 0), ctr + glm::vec2(10, 28)});
    Pictogram(c, ctr - 50.f, ctr + 50.f, [&](glm::vec2 _p) { return v.Sdf(_p, 18.f); }, kCreamInk, 2.5f);
    return c;
}

// A white card frame for a 480 × 360 photo, open in the middle, with two strips of tape on its top corners.
Canvas PhotoFrame() {
    Canvas c(560, 440);
    const glm::vec2 mn(8, 8), mx(552, 424), hole0(40, 36), hole1(520, 396);
    auto card = [&](glm::vec2 _p) { return std::max(RoundBoxSdf(_p, mn, mx, 10.f), -RoundBoxSdf(_p, hole0, hole1, 3.f)); };
    SoftShadow(c, mn, mx + glm::vec2(0, 8), [&](glm::vec2 _p) { return card(_p - glm::vec2(0, 6)); }, 7.f, kShadow);
    Outlined(c, mn, mx, card, [&](glm::vec2 _p) { return Mix(Hex("#fffdf8"), Hex("#f3e9d6"), (_p.y - mn.y) / (mx.y - mn.y)); }, 2.5f);
    // A thin dark line inside the opening so a light photo still has an edge.
    c.Shape(hole0 - 3.f, hole1 + 3.f, [&](glm::vec2 _p) { return std::abs(RoundBoxSdf(_p, hole0, hole1, 3.f)) - 1.f; }, Hex("#1f1a26", 0.35f));
    for (float s : {-1.f, 1.f}) {
        const glm::vec2 at(s < 0 ? 70.f : 490.f, 38.f);
        c.Ellipse(at, {44, 13}, s * -0.5f, Hex("#f7e8b0", 0.82f));
    }
    return c;
}

Canvas Sparkle() {
    Canvas c(96, 96);
    const glm::vec2 ctr(48, 48);
    c.Glow(ctr, 46.f, Hex("#fff3c4", 0.9f), 2.2f);
    auto star = [&](glm::vec2 _p, float _r, float _thin) {
        const glm::vec2 q = glm::abs(_p - ctr);
        // A four-pointed star: the two axes pinched towards their tips.
        const float a = q.x / _r + q.y / (_r * _thin), b = q.y / _r + q.x / (_r * _thin);
        return (std::min(a, b) - 1.f) * _r * _thin;
    };
    c.Shape(ctr - 46.f, ctr + 46.f, [&](glm::vec2 _p) { return star(_p, 42.f, 0.2f); }, Hex("#ffe7a3"));
    c.Shape(ctr - 40.f, ctr + 40.f, [&](glm::vec2 _p) { return star(_p, 30.f, 0.16f); }, Hex("#ffffff"));
    c.Circle(ctr, 6.f, Hex("#ffffff"));
    return c;
}

}  // namespace

void DrawUiExtra(Sheet& _s) {
    const char* difficulty[4] = {"easy", "middle", "hard", "locked"};
    for (int i = 0; i < 4; ++i) _s.Add(std::string("extra_button_") + difficulty[i], ExtraButton(i));
    _s.Add("arrow_up", Arrow(true));
    _s.Add("arrow_down", Arrow(false));
    _s.Add("lace", Lace());
    _s.Add("album_arrow_left", PageArrow(false));
    _s.Add("album_arrow_right", PageArrow(true));
    // Wide enough side and top borders that the tape stays in the corners when the frame is stretched.
    _s.Add("photo_frame", PhotoFrame(), {0.5f, 0.5f}, {112, 48, 112, 80});
    _s.Add("sparkle", Sparkle());
}

}  // namespace artgen
