#include "ui_icons.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "motifs.hpp"
#include "strokes.hpp"
#include "ui_style.hpp"

namespace artgen {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kIcon = 112;
constexpr float kPen = 16.f;

// A filled triangle with rounded corners, `_round` px.
float RoundTriangle(glm::vec2 _p, glm::vec2 _a, glm::vec2 _b, glm::vec2 _c, float _round) {
    // Shrink towards the centroid so rounding keeps the outer size.
    const glm::vec2 m = (_a + _b + _c) / 3.f;
    auto in = [&](glm::vec2 _v) { return _v + glm::normalize(m - _v) * (_round * 2.f); };
    return PolygonSdf({in(_a), in(_b), in(_c)}, _p) - _round;
}

// An arrowhead at `_tip` pointing along `_dir`, `_size` px long.
float ArrowHead(glm::vec2 _p, glm::vec2 _tip, glm::vec2 _dir, float _size) {
    const glm::vec2 d = glm::normalize(_dir), n(-d.y, d.x);
    const glm::vec2 back = _tip - d * _size;
    return RoundTriangle(_p, _tip, back + n * (_size * 0.8f), back - n * (_size * 0.8f), 2.5f);
}

using Sdf = std::function<float(glm::vec2)>;

Canvas Icon(const Sdf& _sdf) {
    Canvas c(kIcon, kIcon);
    Pictogram(c, {6, 6}, {kIcon - 6.f, kIcon - 9.f}, _sdf);
    return c;
}

Sdf NextShape() {
    return [](glm::vec2 _p) {
        const float tri = RoundTriangle(_p, {30, 28}, {30, 84}, {74, 56}, 4.f);
        const float bar = Strokes().Line({82, 32}, {82, 80}).Sdf(_p, 15.f);
        return std::min(tri, bar);
    };
}

Sdf RetryShape() {
    // A ring open at the top right with its arrow running clockwise back into the gap.
    const glm::vec2 c(56, 58);
    const float r = 27.f, end = 245.f;
    const float a = end * kPi / 180.f;
    const glm::vec2 e = c + r * glm::vec2(std::cos(a), std::sin(a)), tangent(-std::sin(a), std::cos(a));
    Strokes ring;
    ring.Arc(c, r, -40.f, end - 14.f);
    return [=](glm::vec2 _p) { return std::min(ring.Sdf(_p, 14.f), ArrowHead(_p, e + tangent * 12.f, tangent, 24.f)); };
}

Sdf MapShape() {
    const std::vector<glm::vec2> sheet = {{22, 32}, {44, 24}, {68, 32}, {90, 24}, {90, 80}, {68, 88}, {44, 80}, {22, 88}};
    return [=](glm::vec2 _p) { return PolygonSdf(sheet, _p) - 1.f; };
}

void MapDetails(Canvas& _c) {
    // The folds, a dashed trail and the pin where it ends.
    for (float x : {44.f, 68.f}) _c.Capsule({x, x == 44.f ? 25.f : 33.f}, {x, x == 44.f ? 79.f : 87.f}, 1.2f, Hex("#cdb48a"));
    const glm::vec2 trail[] = {{30, 76}, {38, 68}, {48, 66}, {56, 60}, {62, 52}};
    for (const auto& t : trail) _c.Circle(t, 2.6f, Hex("#e8853a"));
    _c.Circle({74, 44}, 9.f, kInk);
    _c.Circle({74, 44}, 7.f, Hex("#d9485a"));
    _c.Circle({72, 42}, 2.2f, Hex("#ffffff", 0.7f));
}

Sdf ExtraShape() {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + i * kPi / 5;
        const float r = i % 2 == 0 ? 44.f : 20.f;
        pts.push_back(glm::vec2(56, 58) + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return [=](glm::vec2 _p) { return PolygonSdf(pts, _p) + 2.f; };
}

Sdf HomeShape() {
    return [](glm::vec2 _p) {
        const float roof = RoundTriangle(_p, {56, 18}, {98, 56}, {14, 56}, 4.f);
        const float body = RoundBoxSdf(_p, {28, 48}, {84, 90}, 5.f);
        const float door = RoundBoxSdf(_p, {48, 64}, {64, 91}, 4.f);
        const float chimney = RoundBoxSdf(_p, {72, 22}, {84, 44}, 2.f);
        return std::max(std::min({roof, body, chimney}), -door);
    };
}

Sdf OptionsShape() {
    return [](glm::vec2 _p) {
        const glm::vec2 q = _p - glm::vec2(56, 56);
        const float a = std::atan2(q.y, q.x), r = glm::length(q);
        // Eight flat-topped teeth: a smoothed square wave on the radius.
        const float wave = std::clamp(std::cos(a * 8.f) * 2.2f, -1.f, 1.f);
        const float outer = r - (33.f + 8.f * wave);
        return std::max(outer, 14.f - r);
    };
}

Sdf BackShape() {
    // A hook: along the top to the left, with the bend down and back on the right.
    Strokes hook;
    hook.Line({44, 36}, {60, 36}).Arc({60, 58}, 22.f, -90.f, 90.f).Line({60, 80}, {40, 80});
    return [=](glm::vec2 _p) { return std::min(hook.Sdf(_p, kPen), ArrowHead(_p, {18, 36}, {-1, 0}, 28.f)); };
}

Sdf CloseShape() {
    Strokes x;
    x.Line({32, 32}, {80, 80}).Line({80, 32}, {32, 80});
    return [=](glm::vec2 _p) { return x.Sdf(_p, 18.f); };
}

Sdf ChevronShape(bool _right) {
    Strokes v;
    if (_right) v.Path({{44, 26}, {72, 56}, {44, 86}});
    else v.Path({{68, 26}, {40, 56}, {68, 86}});
    return [=](glm::vec2 _p) { return v.Sdf(_p, 19.f); };
}

// Letters on a unit cap height (y down, 0 at the cap line, 1 on the baseline); advance widths returned.
float Letter(Strokes& _s, char _ch, float _x) {
    switch (_ch) {
        case 'E':
            _s.Line({_x, 0}, {_x, 1}).Line({_x, 0}, {_x + 0.62f, 0}).Line({_x, 0.5f}, {_x + 0.52f, 0.5f}).Line({_x, 1}, {_x + 0.62f, 1});
            return 0.86f;
        case 's':
            _s.Arc({_x + 0.26f, 0.55f}, 0.16f, 100.f, 330.f).Arc({_x + 0.26f, 0.86f}, 0.15f, -90.f, 150.f);
            _s.Line({_x + 0.25f, 0.71f}, {_x + 0.27f, 0.71f});
            return 0.62f;
        case 'c':
            _s.Arc({_x + 0.3f, 0.7f}, 0.3f, 40.f, 320.f);
            return 0.7f;
        case 'A':
            _s.Line({_x + 0.4f, 0}, {_x, 1}).Line({_x + 0.4f, 0}, {_x + 0.8f, 1}).Line({_x + 0.17f, 0.64f}, {_x + 0.63f, 0.64f});
            return 0.8f;
        case 'B':
            _s.Line({_x, 0}, {_x, 1}).Line({_x, 0}, {_x + 0.34f, 0}).Arc({_x + 0.34f, 0.24f}, 0.24f, -90.f, 90.f);
            _s.Line({_x + 0.34f, 0.48f}, {_x, 0.48f}).Line({_x, 0.48f}, {_x + 0.38f, 0.48f}).Arc({_x + 0.38f, 0.74f}, 0.26f, -90.f, 90.f);
            _s.Line({_x + 0.38f, 1}, {_x, 1});
            return 0.7f;
        default:
            return 0.f;
    }
}

// A key cap: a light raised face with its symbol printed on it.
Canvas KeyCap(int _w, const std::function<float(glm::vec2)>& _symbol, float _symbolRadius) {
    Canvas c(_w, 120);
    const glm::vec2 mn(8, 6), mx(_w - 8.f, 100);
    Raised(c, mn, mx, [&](glm::vec2 _p) { return RoundBoxSdf(_p, mn, mx, 18.f); }, kCream, false, 10.f);
    // The dished top of the key: a faint inner rim.
    c.Shape(mn, mx, [&](glm::vec2 _p) { return std::abs(RoundBoxSdf(_p, mn + 9.f, mx - 9.f, 12.f)) - 1.f; }, Hex("#cdb48a", 0.55f));
    c.Shape({0, 0}, {static_cast<float>(_w), 100}, [&](glm::vec2 _p) { return _symbol(_p) - _symbolRadius; }, kPrint);
    return c;
}

Canvas EnterGlyph() {
    Strokes s;
    s.Line({112, 30}, {112, 58}).Line({112, 58}, {66, 58});
    return KeyCap(152, [=](glm::vec2 _p) { return std::min(s.Sdf(_p, 10.f), ArrowHead(_p, {42, 58}, {-1, 0}, 22.f)); }, 0.f);
}

Canvas EscGlyph() {
    Strokes s({28, 34}, 34.f);
    float x = 0.f;
    for (char ch : std::string("Esc")) x += Letter(s, ch, x);
    return KeyCap(128, [=](glm::vec2 _p) { return s.Distance(_p); }, 4.f);
}

// A round face button of a game pad with its letter.
Canvas PadGlyph(char _letter, const Palette& _pal) {
    Canvas c(112, 120);
    const glm::vec2 ctr(56, 54);
    Raised(c, ctr - 46.f, ctr + 46.f, [&](glm::vec2 _p) { return glm::length(_p - ctr) - 46.f; }, _pal, false, 8.f);
    // Drawn once to find the letter's extent, then again centred on the face.
    const float h = 44.f;
    Strokes probe({0, 0}, h);
    Letter(probe, _letter, 0.f);
    Strokes placed(ctr - (probe.Min() + probe.Max()) * 0.5f, h);
    Letter(placed, _letter, 0.f);
    c.Shape(ctr - 40.f, ctr + 40.f, [&](glm::vec2 _p) { return placed.Sdf(_p, 10.f); }, kCreamInk);
    return c;
}

}  // namespace

void DrawUiIcons(Sheet& _s) {
    _s.Add("icon_next", Icon(NextShape()));
    _s.Add("icon_retry", Icon(RetryShape()));
    Canvas map = Icon(MapShape());
    MapDetails(map);
    _s.Add("icon_map", std::move(map));
    _s.Add("icon_extra", Icon(ExtraShape()));
    _s.Add("icon_home", Icon(HomeShape()));
    _s.Add("icon_options", Icon(OptionsShape()));
    _s.Add("icon_back", Icon(BackShape()));
    _s.Add("icon_close", Icon(CloseShape()));
    _s.Add("icon_left", Icon(ChevronShape(false)));
    _s.Add("icon_right", Icon(ChevronShape(true)));
    _s.Add("glyph_enter", EnterGlyph());
    _s.Add("glyph_esc", EscGlyph());
    _s.Add("glyph_pad_a", PadGlyph('A', kGreen));
    _s.Add("glyph_pad_b", PadGlyph('B', kBerry));
}

}  // namespace artgen
