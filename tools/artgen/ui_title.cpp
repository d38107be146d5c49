#include "ui_title.hpp"

#include <algorithm>
#include <cmath>

#include "motifs.hpp"
#include "strokes.hpp"
#include "ui_style.hpp"

namespace artgen {

namespace {

// "Ozla" in round strokes on a unit cap height (y down, the baseline at 1).
Strokes LogoLetters(glm::vec2 _origin, float _cap) {
    Strokes s(_origin, _cap);
    s.Arc({0.42f, 0.5f}, 0.42f, 0.f, 360.f);
    float x = 1.04f;
    s.Path({{x, 0.4f}, {x + 0.5f, 0.4f}, {x, 1.f}, {x + 0.54f, 1.f}});
    x += 0.76f;
    s.Line({x + 0.04f, -0.1f}, {x + 0.04f, 0.84f}).Arc({x + 0.2f, 0.84f}, 0.16f, 90.f, 180.f);
    x += 0.42f;
    s.Arc({x + 0.3f, 0.7f}, 0.3f, 0.f, 360.f).Line({x + 0.6f, 0.4f}, {x + 0.6f, 1.f});
    return s;
}

Canvas Logo() {
    Canvas c(1024, 440);
    const float cap = 250.f, pen = 0.2f * cap;
    // The word is 2.82 caps wide plus its pen; centred, a little above the middle to leave room for the lip.
    const Strokes word = LogoLetters({(1024.f - 2.82f * cap) * 0.5f - 20.f, 88.f}, cap);
    const glm::vec2 mn = word.Min() - pen, mx = word.Max() + pen;
    auto letters = [&](glm::vec2 _p) { return word.Sdf(_p, pen); };
    // A cream sticker rim around the whole word, then the candy letters on it.
    const float rim = 14.f;
    SoftShadow(c, mn - rim, mx + rim + glm::vec2(0, 16), [&](glm::vec2 _p) { return letters(_p - glm::vec2(0, 12)) - rim - 8.f; }, 10.f,
               Hex("#1f1a26", 0.25f));
    Outlined(c, mn - rim, mx + rim + glm::vec2(0, 14), [&](glm::vec2 _p) { return std::min(letters(_p), letters(_p - glm::vec2(0, 14))) - rim; },
             [&](glm::vec2 _p) { return Mix(kCreamInk, Hex("#f1e2c4"), (_p.y - mn.y) / (mx.y - mn.y)); }, 3.5f);
    const Palette face{Hex("#ffd27a"), Hex("#ef8a3c"), Hex("#b65c22")};
    Raised(c, mn, mx, letters, face, false, 14.f);
    // A feather drifting down over the "a", and two glints by the "O".
    const glm::vec2 aTop = word.Max() - glm::vec2(0.3f * cap, 0.6f * cap);
    Feather(c, {aTop.x + 10.f, 82.f}, 136.f, 1.0f, false, {Hex("#b48cf2"), Hex("#8f66d6", 0.5f), Hex("#f3ecff", 0.85f)});
    Star(c, {mn.x + 12.f, 70.f}, 20.f, Hex("#fff3c4"), 2.5f);
    Star(c, {mn.x + 50.f, 38.f}, 11.f, Hex("#fff3c4"), 2.f);
    return c;
}

// A pointing hand, the fingertip at `_tip`.
float HandSdf(glm::vec2 _p, glm::vec2 _tip) {
    const float finger = Strokes().Line(_tip + glm::vec2(0, 12), _tip + glm::vec2(0, 70)).Sdf(_p, 26.f);
    const float palm = RoundBoxSdf(_p, _tip + glm::vec2(-14, 52), _tip + glm::vec2(50, 122), 20.f);
    const float thumb = Strokes().Line(_tip + glm::vec2(-8, 88), _tip + glm::vec2(-30, 66)).Sdf(_p, 22.f);
    return std::min({finger, palm, thumb});
}

void Hand(Canvas& _c, glm::vec2 _tip) {
    Pictogram(_c, _tip - glm::vec2(50, 10), _tip + glm::vec2(60, 130), [&](glm::vec2 _p) { return HandSdf(_p, _tip); }, Hex("#fbe3c8"));
    // Knuckle creases of the curled fingers.
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 a = _tip + glm::vec2(16.f + i * 11.f, 66.f), b = a + glm::vec2(0, 12);
        _c.Capsule(a, b, 1.3f, Hex("#c99a78"));
    }
    _c.RoundRect(_tip + glm::vec2(-12, 120), _tip + glm::vec2(48, 140), 4.f, Hex("#2f9a92"));
}

// Tap rings spreading above a fingertip at `_tip`.
void TapRings(Canvas& _c, glm::vec2 _tip) {
    for (int i = 0; i < 2; ++i) {
        Strokes ring;
        ring.Arc(_tip + glm::vec2(0, 10), 34.f + i * 22.f, 200.f, 340.f);
        _c.Shape(_tip - 90.f, _tip + 90.f, [&](glm::vec2 _p) { return ring.Sdf(_p, 7.f - i * 1.5f); }, Rgba(glm::vec3(Hex("#e8853a")), 1.f - i * 0.35f));
    }
}

// A teal arrow along x = `_x` from `_from` to `_to` (y), its head at `_to` (and at `_from` too when `_both`).
void SwipeArrow(Canvas& _c, float _x, float _from, float _to, bool _both = false) {
    const float dir = _to < _from ? -1.f : 1.f;
    Strokes shaft;
    shaft.Line({_x, _from + (_both ? dir * 30.f : 0.f)}, {_x, _to - dir * 30.f});
    auto head = [&](glm::vec2 _p, float _tipY, float _d) {
        return PolygonSdf({{_x, _tipY}, {_x - 24.f, _tipY - _d * 30.f}, {_x + 24.f, _tipY - _d * 30.f}}, _p) - 2.f;
    };
    Pictogram(_c, {_x - 30.f, std::min(_from, _to) - 4.f}, {_x + 30.f, std::max(_from, _to) + 4.f}, [&](glm::vec2 _p) {
        const float d = std::min(shaft.Sdf(_p, 14.f), head(_p, _to, dir));
        return _both ? std::min(d, head(_p, _from, -dir)) : d;
    }, Hex("#2f9a92"));
}

Canvas ControlsTouch() {
    Canvas c(800, 456);
    const glm::vec2 mn(12, 10), mx(788, 430);
    auto body = [&](glm::vec2 _p) { return RoundBoxSdf(_p, mn, mx, 50.f); };
    SoftShadow(c, mn, mx + glm::vec2(0, 10), [&](glm::vec2 _p) { return body(_p - glm::vec2(0, 9)); }, 9.f, kShadow);
    Outlined(c, mn, mx, body, [&](glm::vec2 _p) { return Mix(Hex("#4a4058"), Hex("#2b2433"), (_p.y - mn.y) / (mx.y - mn.y)); }, 3.f);
    const glm::vec2 smn = mn + glm::vec2(40, 22), smx = mx - glm::vec2(40, 22);
    const float mid = (smn.x + smx.x) * 0.5f;
    // Each half of the screen tinted for its gesture: swipes on the left, taps on the right.
    c.Shape(smn, smx, [&](glm::vec2 _p) { return RoundBoxSdf(_p, smn, smx, 26.f); }, [&](glm::vec2 _p) {
        const Rgba sky = Mix(Hex("#d8eef8"), Hex("#fff3dc"), (_p.y - smn.y) / (smx.y - smn.y));
        return _p.x < mid ? Mix(sky, Hex("#8fd9cf"), 0.25f) : Mix(sky, Hex("#f8c58a"), 0.25f);
    });
    for (float y = smn.y + 14.f; y < smx.y - 10.f; y += 28.f) c.Capsule({mid, y}, {mid, y + 12.f}, 2.5f, Hex("#fffaf0", 0.9f));
    c.Circle({mx.x - 20.f, (mn.y + mx.y) * 0.5f}, 7.f, Hex("#6e6b78"));
    // Left: swipe up or down beside the finger.
    const glm::vec2 left((smn.x + mid) * 0.5f + 20.f, 170.f);
    SwipeArrow(c, left.x - 80.f, 352.f, 78.f, true);
    Hand(c, left);
    // Right: a tap, rings spreading from the fingertip.
    const glm::vec2 right((mid + smx.x) * 0.5f - 10.f, 180.f);
    TapRings(c, right);
    Hand(c, right);
    return c;
}

Canvas Gesture(int _kind) {
    Canvas c(200, 220);
    const glm::vec2 tip(_kind == 0 ? 96.f : 112.f, 66.f);
    if (_kind == 0) TapRings(c, tip);
    else if (_kind == 1) SwipeArrow(c, 40.f, 196.f, 14.f);
    else SwipeArrow(c, 40.f, 14.f, 196.f);
    Hand(c, tip);
    return c;
}

}  // namespace

void DrawUiTitle(Sheet& _s) {
    _s.Add("logo", Logo());
    _s.Add("controls_touch", ControlsTouch());
    _s.Add("gesture_tap", Gesture(0));
    _s.Add("gesture_swipe_up", Gesture(1));
    _s.Add("gesture_swipe_down", Gesture(2));
}

}  // namespace artgen
