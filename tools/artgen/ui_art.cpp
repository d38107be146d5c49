/*
 * Paints the interface sprites, one Canvas each, and adds them to a sheet under fixed names. The
 * helpers describe outlines as signed distance functions, negative inside, and pass them to
 * Raised, Outlined, SoftShadow or Shape with a box that bounds the work. Layers go down in call
 * order, so shadows and glows come before the bodies they surround and marks come last. DrawUi
 * pairs each name with a helper's index or flag, gives stretchable pieces their borders, and
 * finally lets the other drawers add to the same sheet.
 */
#include "ui_art.hpp"

#include <algorithm>
#include <cmath>

#include "map_art.hpp"
#include "motifs.hpp"
#include "photos.hpp"
#include "ui_extra.hpp"
#include "ui_icons.hpp"
#include "ui_style.hpp"
#include "ui_title.hpp"

namespace artgen {

namespace {

constexpr float kPi = 3.14159265f;

Canvas WideButton(bool _pressed) {
    Canvas c(480, 168);
    const glm::vec2 mn(8, 6), mx(472, 142);
    Raised(c, mn, mx, [&](glm::vec2 _p) { return RoundBoxSdf(_p, mn, mx, 50.f); }, kOrange, _pressed, 12.f);
    return c;
}

// The canvas is a fourteenth taller than wide to leave room below the face for the depth given to
// Raised. At size 160 it is 160 × 171, with the centre at (80, 78) and a radius of 72, so the face
// spans y 6 to 150.
Canvas RoundButton(bool _pressed, const Palette& _pal, int _size) {
    const float s = static_cast<float>(_size);
    Canvas c(_size, _size + _size / 14);
    const glm::vec2 ctr(s / 2, s / 2 - 2.f);
    const float r = s / 2 - 8.f;
    Raised(c, ctr - r, ctr + r, [&](glm::vec2 _p) { return glm::length(_p - ctr) - r; }, _pal, _pressed, s / 14.f);
    return c;
}

Canvas PauseButton(bool _pressed) {
    Canvas c = RoundButton(_pressed, kCream, 128);
    // 9.14 is 128 / 14, the depth RoundButton hands to Raised at this size, so the two must change
    // together. The bars move down about 6.4 px when pressed.
    const float sink = _pressed ? 9.14f * 0.7f : 0.f;
    for (float x : {50.f, 78.f}) {
        c.Capsule({x, 42.f + sink}, {x, 80.f + sink}, 8.f, Hex("#6b4a3a"));
    }
    return c;
}

Canvas Panel(bool _dark) {
    Canvas c(256, 256);
    const glm::vec2 mn(12, 10), mx(244, 240);
    auto box = [&](glm::vec2 _p) { return RoundBoxSdf(_p, mn, mx, 44.f); };
    if (_dark) {
        c.Shape(mn, mx, box, Hex("#221c2e", 0.78f));
        c.Shape(mn, mx, [&](glm::vec2 _p) { return std::abs(RoundBoxSdf(_p, mn + 9.f, mx - 9.f, 35.f)) - 1.2f; }, Hex("#fff3dc", 0.22f));
        return c;
    }
    // Sampling the box at _p minus 6 px moves its shadow down by 6 px, and the bounds are extended
    // by as much so the lower edge is not cut off.
    SoftShadow(c, mn, mx + glm::vec2(0, 6), [&](glm::vec2 _p) { return box(_p - glm::vec2(0, 6)); }, 8.f, Hex("#1f1a26", 0.22f));
    Outlined(c, mn, mx, box, [&](glm::vec2 _p) { return Mix(Hex("#f3dcae"), Hex("#e2c08a"), (_p.y - mn.y) / (mx.y - mn.y)); }, 3.f);
    // The lighter face is inset 13 px, leaving the darker fill beneath visible as a frame.
    c.Shape(mn, mx, [&](glm::vec2 _p) { return RoundBoxSdf(_p, mn + 13.f, mx - 13.f, 32.f); },
            [&](glm::vec2 _p) { return Mix(Hex("#fffaf0"), Hex("#f8ecd6"), (_p.y - mn.y) / (mx.y - mn.y)); });
    c.Shape(mn, mx, [&](glm::vec2 _p) { return std::abs(RoundBoxSdf(_p, mn + 13.f, mx - 13.f, 32.f)) - 1.f; }, Hex("#c9a36a", 0.7f));
    return c;
}

// The backdrop of the memory sentences: a dark translucent band with a feathered edge, no hard outline, so it
// sits over any stage.
Canvas SentencePanel() {
    Canvas c(512, 176);
    const glm::vec2 mn(8, 8), mx(504, 168);
    auto box = [&](glm::vec2 _p) { return RoundBoxSdf(_p, mn + 10.f, mx - 10.f, 48.f); };
    // Multiplying the distance by 0.05 makes it change twenty times more slowly, so the edge fades
    // over many pixels: 10 px inside the box reads as -0.5 and 10 px outside as 0.5. The box is
    // inset by 10 px so that the outer half of the fade still fits between mn and mx.
    c.Shape(mn, mx, [&](glm::vec2 _p) { return box(_p) / 10.f * 0.5f; }, Hex("#221c2e", 0.72f));
    c.Shape(mn, mx, [&](glm::vec2 _p) { return std::abs(RoundBoxSdf(_p, mn + 18.f, mx - 18.f, 40.f)) - 1.f; }, Hex("#fff3dc", 0.18f));
    return c;
}

// The tutorial hint card: the cream panel with a teal rim band, for a gesture picture and its text.
Canvas HintPanel() {
    Canvas c(320, 320);
    const glm::vec2 mn(12, 10), mx(308, 300);
    auto box = [&](glm::vec2 _p) { return RoundBoxSdf(_p, mn, mx, 48.f); };
    SoftShadow(c, mn, mx + glm::vec2(0, 8), [&](glm::vec2 _p) { return box(_p - glm::vec2(0, 7)); }, 8.f, Hex("#1f1a26", 0.25f));
    Outlined(c, mn, mx, box, [&](glm::vec2 _p) { return Mix(kTeal.top, kTeal.bottom, (_p.y - mn.y) / (mx.y - mn.y)); }, 3.f);
    c.Shape(mn, mx, [&](glm::vec2 _p) { return RoundBoxSdf(_p, mn + 12.f, mx - 12.f, 36.f); },
            [&](glm::vec2 _p) { return Mix(Hex("#fffaf0"), Hex("#f8ecd6"), (_p.y - mn.y) / (mx.y - mn.y)); });
    c.Shape(mn, mx, [&](glm::vec2 _p) { return std::abs(RoundBoxSdf(_p, mn + 12.f, mx - 12.f, 36.f)) - 1.f; }, Rgba(glm::vec3(kTeal.lip), 0.7f));
    return c;
}

// A round badge with a pictogram; `_off` greys it out for an ability not yet earned.
Canvas AbilityIcon(int _kind, bool _off) {
    Canvas c(128, 136);
    const Palette pals[3] = {{Hex("#8fd0f5"), Hex("#4aa3dc"), Hex("#2d6f9e")}, {Hex("#8fd98f"), Hex("#4f9a3c"), Hex("#356b29")}, kOrange};
    // The palette table has three entries, so _kind must be 0 to 2 for a coloured badge.
    const Palette& pal = _off ? kGrey : pals[_kind];
    const glm::vec2 ctr(64, 62);
    Raised(c, ctr - 56.f, ctr + 56.f, [&](glm::vec2 _p) { return glm::length(_p - ctr) - 56.f; }, pal, false, 8.f);
    const Rgba ink = _off ? Hex("#eeebf2") : Hex("#fffaf0");
    const Rgba ghost = Rgba(glm::vec3(ink), 0.55f);
    switch (_kind) {
        case 0:  // double jump: two chevrons rising from a puff
            // The first chevron is the lower, fainter one with its tip at y 56; the second is
            // solid with its tip at y 30.
            for (int i = 0; i < 2; ++i) {
                const float y = 56.f - i * 26.f;
                const Rgba col = i == 0 ? ghost : ink;
                c.Capsule({38, y + 22}, {64, y}, 7.f, col);
                c.Capsule({64, y}, {90, y + 22}, 7.f, col);
            }
            for (int i = 0; i < 3; ++i) c.Circle({46.f + i * 18.f, 96.f - (i == 1 ? 4.f : 0.f)}, i == 1 ? 9.f : 7.f, ghost);
            break;
        case 1:  // climb: a wall with holds and an arrow going up it
            c.RoundRect({80, 24}, {98, 102}, 6.f, ink);
            for (int i = 0; i < 3; ++i) c.Capsule({72.f, 40.f + i * 24.f}, {80.f, 40.f + i * 24.f}, 4.f, ink);
            c.Capsule({46, 98}, {46, 34}, 7.f, ink);
            c.Capsule({28, 52}, {46, 32}, 7.f, ink);
            c.Capsule({46, 32}, {64, 52}, 7.f, ink);
            break;
        default:  // power slide: a low arrow skimming the ground with speed lines and dust
            c.Capsule({22, 94}, {106, 94}, 4.f, ghost);
            c.Capsule({40, 76}, {98, 76}, 7.f, ink);
            c.Capsule({98, 76}, {80, 58}, 7.f, ink);
            c.Capsule({98, 76}, {80, 94}, 5.f, ink);
            c.Capsule({24, 58}, {50, 58}, 4.f, ghost);
            c.Capsule({30, 42}, {62, 42}, 4.f, ghost);
            c.Circle({26, 82}, 7.f, ghost);
            c.Circle({16, 88}, 4.5f, ghost);
            break;
    }
    return c;
}

Canvas MapPoint(int _state) {
    Canvas c(112, 120);
    const glm::vec2 ctr(56, 54);
    const Palette pals[3] = {kGrey, kOrange, {Hex("#9be07a"), Hex("#5fae4a"), Hex("#3d7a2e")}};
    // Painted before the disc, so only the part of the 56 px glow beyond the 40 px disc remains as
    // a halo.
    if (_state == 1) c.Glow(ctr, 56.f, Hex("#ffe7a3", 0.9f), 1.4f);
    Raised(c, ctr - 40.f, ctr + 40.f, [&](glm::vec2 _p) { return glm::length(_p - ctr) - 40.f; }, pals[_state], false, 9.f);
    if (_state == 0) {
        Padlock(c, ctr + glm::vec2(0, 2), 0.36f);
    } else if (_state == 1) {
        // A ring from radius 15 to 23, inside the 24 px bounds, with a gap left around the 9 px
        // dot.
        c.Shape(ctr - 24.f, ctr + 24.f, [&](glm::vec2 _p) { return std::abs(glm::length(_p - ctr) - 19.f) - 4.f; }, Hex("#fffaf0"));
        c.Circle(ctr, 9.f, Hex("#fffaf0"));
    } else {
        c.Capsule({36, 56}, {50, 70}, 6.5f, Hex("#fffaf0"));
        c.Capsule({50, 70}, {76, 40}, 6.5f, Hex("#fffaf0"));
    }
    return c;
}

Canvas PadlockSprite() {
    Canvas c(112, 144);
    Padlock(c, {56, 82}, 1.f);
    return c;
}

Canvas CloudSprite(int _i) {
    // The puffs rise about 0.41 of the cloud's width above its centre and its base sits 0.1 below.
    const int w[3] = {360, 300, 440};
    // The cloud takes 85 % of the canvas width, and the height follows from its proportions. For
    // the first one cw is 306 and the canvas 171 px high; the centre at y 131.5 puts the top near
    // 6 and the base near 162.
    const float cw = w[_i] * 0.85f;
    Canvas c(w[_i], static_cast<int>(cw * 0.52f) + 12);
    Cloud(c, {w[_i] * 0.5f, cw * 0.41f + 6.f}, cw, 71 + _i * 13, Hex("#ffffff"), Hex("#dbe7f3"), 1.f, 2.f);
    return c;
}

Canvas RockSprite(int _i) {
    // Sizes and both colour tables share the index _i, so a new rock needs an entry in each of
    // them.
    const int w[3] = {180, 230, 140}, h[3] = {120, 140, 100};
    Canvas c(w[_i], h[_i]);
    const Rgba light[3] = {Hex("#c9bfae"), Hex("#a3a8b5"), Hex("#b7a48a")}, dark[3] = {Hex("#86776a"), Hex("#5d6270"), Hex("#7a6450")};
    Rock(c, {w[_i] * 0.5f, h[_i] - 6.f}, w[_i] * 0.84f, h[_i] * 0.82f, 91 + _i * 7, light[_i], dark[_i], 2.5f);
    return c;
}

// Flags are drawn flat from their own geometry; rounded corners, a soft cloth sheen and the usual outline.
Canvas Flag(const std::string& _code) {
    const float w = 192, h = 128;
    Canvas c(196, 132);
    // The cloth covers 188 × 124 px, with a 4 px margin on every side for the outline.
    const glm::vec2 mn(4, 4), mx(4 + w - 4, 4 + h - 4);
    const Rgba white = Hex("#f7f7f2");
    // Works in fractions u and v of the cloth. Each known code returns from its own branch; "en"
    // has none and reaches the Union flag at the end, as would any unlisted code.
    auto colour = [&](glm::vec2 _p) -> Rgba {
        const float u = (_p.x - mn.x) / (mx.x - mn.x), v = (_p.y - mn.y) / (mx.y - mn.y);
        // Nine equal stripes: even numbers are yellow and odd ones red, so yellow is both first
        // and last. At v = 0.5 the stripe number is 4, which is yellow.
        if (_code == "ca") return static_cast<int>(v * 9.f) % 2 ? Hex("#da121a") : Hex("#fcdd09");
        if (_code == "es") return v < 0.25f || v >= 0.75f ? Hex("#aa151b") : Hex("#f1bf00");
        if (_code == "fr") return u < 1.f / 3 ? Hex("#002395") : u < 2.f / 3 ? white : Hex("#ed2939");
        if (_code == "it") return u < 1.f / 3 ? Hex("#009246") : u < 2.f / 3 ? white : Hex("#ce2b37");
        if (_code == "de") return v < 1.f / 3 ? Hex("#26211f") : v < 2.f / 3 ? Hex("#dd0000") : Hex("#ffce00");
        // The Union flag, simplified: saltires without the counterchange, then the crosses.
        const glm::vec2 q = _p - (mn + mx) * 0.5f, half = (mx - mn) * 0.5f;
        // The cross product of q with each diagonal, divided by the diagonal's length, is the
        // perpendicular distance to that line; the smaller of the two covers both saltires. With
        // half = (94, 62), the corner gives 0 and the middle of the top edge about 52 px.
        const float diag = std::min(std::abs(q.x * half.y - q.y * half.x), std::abs(q.x * half.y + q.y * half.x)) / glm::length(half);
        const float cross = std::min(std::abs(q.x), std::abs(q.y));
        const float unit = (mx.y - mn.y) / 30.f;
        // The order of these tests is the stacking order: the upright cross and its white border
        // win over the saltires, and each red core is tested before the wider white around it. One
        // unit is 124 / 30, about 4.1 px, so the red arms are some 25 px wide.
        if (cross < 3.f * unit) return Hex("#c8102e");
        if (cross < 5.f * unit) return white;
        if (diag < 1.2f * unit) return Hex("#c8102e");
        if (diag < 3.f * unit) return white;
        return Hex("#012169");
    };
    Outlined(c, mn, mx, [&](glm::vec2 _p) { return RoundBoxSdf(_p, mn, mx, 10.f); }, colour, 2.5f);
    c.Shape(mn, mx, [&](glm::vec2 _p) { return RoundBoxSdf(_p, mn, mx, 10.f); }, [&](glm::vec2 _p) {
        // Just under 1.2 waves run across the cloth. Crests lighten it with white; in troughs wave
        // is negative, so the factor -0.12 gives the dark tint a positive alpha.
        const float wave = std::sin((_p.x - mn.x) / w * 2.f * kPi * 1.2f + 0.6f);
        return wave > 0.f ? Hex("#ffffff", 0.14f * wave) : Hex("#1f1a26", -0.12f * wave);
    });
    return c;
}

Canvas HudFeather(bool _empty, const FeatherTint& _tint = kSkyFeather) {
    Canvas c(96, 96);
    Feather(c, {48, 48}, 80.f, 0.55f, _empty, _tint);
    return c;
}

// The slider's groove and its fill share one pill so the fill, stretched over the track, sits inside its rim.
constexpr int kSliderW = 256, kSliderH = 56;
// Half of the track's 44 px height (56 less two 6 px margins), which makes the ends full half
// circles. SliderFill is inset 5 px more and takes 5 off the radius: 17 is again half of its 34 px
// height.
constexpr float kSliderR = 22.f;

Canvas SliderTrack() {
    Canvas c(kSliderW, kSliderH);
    const glm::vec2 mn(6, 6), mx(kSliderW - 6.f, kSliderH - 6.f);
    auto pill = [&](glm::vec2 _p) { return RoundBoxSdf(_p, mn, mx, kSliderR); };
    Outlined(c, mn, mx, pill, [&](glm::vec2 _p) { return Mix(Hex("#cdb48a"), Hex("#ecdcbc"), (_p.y - mn.y) / (mx.y - mn.y)); }, 3.f);
    // Sunken: a shadow along the inside of the top edge, a light lip along the bottom.
    c.Shape(mn, mx, [&](glm::vec2 _p) { return std::max(pill(_p), -pill(_p - glm::vec2(0, 5))); }, Hex("#6e5a40", 0.35f));
    // The maximum with a negated distance cuts one shape out of another. Here a copy of the pill
    // moved up 3 px is removed from the pill, leaving a thin crescent along the bottom; the shadow
    // above uses a copy moved down 5 px and keeps the top.
    c.Shape(mn, mx, [&](glm::vec2 _p) { return std::max(pill(_p), -pill(_p + glm::vec2(0, 3))); }, Hex("#fffaf0", 0.6f));
    return c;
}

Canvas SliderFill() {
    Canvas c(kSliderW, kSliderH);
    const glm::vec2 mn(11, 11), mx(kSliderW - 11.f, kSliderH - 11.f);
    auto pill = [&](glm::vec2 _p) { return RoundBoxSdf(_p, mn, mx, kSliderR - 5.f); };
    c.Shape(mn, mx, pill, [&](glm::vec2 _p) { return Mix(kOrange.top, kOrange.bottom, (_p.y - mn.y) / (mx.y - mn.y)); });
    // The gloss is the pill shrunk by 4 px and cut off below y 23, which leaves a strip from y 15
    // to 23.
    c.Shape(mn, mx, [&](glm::vec2 _p) { return std::max(pill(_p) + 4.f, _p.y - (mn.y + 12.f)); }, Hex("#ffffff", 0.35f));
    // Shifting the distance by 0.8 before taking its absolute value puts the 1.6 px rim wholly
    // inside the pill, so the fill does not grow.
    c.Shape(mn, mx, [&](glm::vec2 _p) { return std::abs(pill(_p) + 0.8f) - 0.8f; }, Rgba(glm::vec3(kOrange.lip), 0.8f));
    return c;
}

Canvas SliderHandle() {
    Canvas c(88, 96);
    const glm::vec2 ctr(44, 42);
    Raised(c, ctr - 34.f, ctr + 34.f, [&](glm::vec2 _p) { return glm::length(_p - ctr) - 34.f; }, kCream, false, 7.f);
    c.Circle(ctr, 13.f, Hex("#e8853a"));
    c.Shape(ctr - 14.f, ctr + 14.f, [&](glm::vec2 _p) { return std::abs(glm::length(_p - ctr) - 13.f) - 1.f; }, Rgba(glm::vec3(kOrange.lip), 0.8f));
    c.Circle(ctr - glm::vec2(4, 4), 4.f, Hex("#ffffff", 0.45f));
    return c;
}

Canvas CounterFrame() {
    Canvas c(288, 112);
    const glm::vec2 mn(6, 6), mx(282, 100);
    auto pill = [&](glm::vec2 _p) { return RoundBoxSdf(_p, mn, mx, 47.f); };
    SoftShadow(c, mn, mx + glm::vec2(0, 5), [&](glm::vec2 _p) { return pill(_p - glm::vec2(0, 5)); }, 5.f, Hex("#1f1a26", 0.25f));
    Outlined(c, mn, mx, pill, [&](glm::vec2 _p) { return Mix(Hex("#fffaf0", 0.94f), Hex("#f1e2c4", 0.94f), (_p.y - mn.y) / (mx.y - mn.y)); }, 3.f);
    // The disc shares its centre with the pill's rounded left end, 6 + 47 = 53 on both axes, so an
    // even 9 px margin runs around that end.
    c.Circle({53, 53}, 38.f, Hex("#e9d3a8"));
    c.Shape({10, 10}, {100, 100}, [](glm::vec2 _p) { return std::abs(glm::length(_p - glm::vec2(53, 53)) - 38.f) - 1.2f; }, Hex("#c9a36a", 0.8f));
    return c;
}

}  // namespace

void DrawUi(Sheet& _s) {
    // Side borders of 64 px cover the 8 px margin and the 50 px corner radius, so the rounded ends
    // keep their shape when the button is widened. Both states need the same borders for the image
    // to swap without a shift.
    _s.Add("button_wide_normal", WideButton(false), {0.5f, 0.5f}, {64, 72, 64, 60});
    _s.Add("button_wide_pressed", WideButton(true), {0.5f, 0.5f}, {64, 72, 64, 60});
    _s.Add("button_round_normal", RoundButton(false, kTeal, 160));
    _s.Add("button_round_pressed", RoundButton(true, kTeal, 160));
    _s.Add("button_pause_normal", PauseButton(false));
    _s.Add("button_pause_pressed", PauseButton(true));
    // 64 px clears the corners on every side; the tightest is the bottom, with a 16 px margin and
    // a 44 px radius.
    _s.Add("panel", Panel(false), {0.5f, 0.5f}, {64, 64, 64, 64});
    _s.Add("panel_dark", Panel(true), {0.5f, 0.5f}, {64, 64, 64, 64});
    _s.Add("sentence_panel", SentencePanel(), {0.5f, 0.5f}, {72, 72, 72, 72});
    // The bottom corners need 20 + 48 = 68 px, which fits within the border of 72.
    _s.Add("hint_panel", HintPanel(), {0.5f, 0.5f}, {72, 72, 72, 72});
    // The order must follow the _kind cases in AbilityIcon, since the index chooses both the name
    // and the drawing.
    const char* abilities[3] = {"doublejump", "climb", "skid"};
    for (int i = 0; i < 3; ++i) {
        _s.Add(std::string("icon_") + abilities[i], AbilityIcon(i, false));
        _s.Add(std::string("icon_") + abilities[i] + "_off", AbilityIcon(i, true));
    }
    // Listed in the order of MapPoint's _state: 0 has the padlock, 1 the glowing ring and 2 the
    // tick.
    const char* points[3] = {"locked", "unlocked", "passed"};
    for (int i = 0; i < 3; ++i) _s.Add(std::string("mappoint_") + points[i], MapPoint(i));
    _s.Add("padlock", PadlockSprite());
    for (int i = 0; i < 3; ++i) _s.Add("cloud_" + std::to_string(i), CloudSprite(i));
    for (int i = 0; i < 3; ++i) _s.Add("rock_" + std::to_string(i), RockSprite(i), {0.5f, 0.05f});
    for (const char* code : {"ca", "en", "es", "fr", "de", "it"}) _s.Add(std::string("flag_") + code, Flag(code));
    for (int i = 0; i < kPhotoCount; ++i) _s.Add("photo_" + std::to_string(i), DrawPhoto(i));
    _s.Add("photo_locked", DrawLockedPhoto());
    _s.Add("hud_feather", HudFeather(false));
    _s.Add("hud_feather_empty", HudFeather(true));
    _s.Add("hud_feather_violet", HudFeather(false, {Hex("#b48cf2"), Hex("#8f66d6", 0.5f), Hex("#f3ecff", 0.85f)}));
    _s.Add("hud_feather_green", HudFeather(false, {Hex("#8fdc7a"), Hex("#4f9a3c", 0.45f), Hex("#effbe9", 0.85f)}));
    // The disc's rim ends about 92 px from the left, within 104, and the right end needs 6 + 47 =
    // 53 px, within 56, so widening the frame distorts neither.
    _s.Add("hud_counter", CounterFrame(), {0.5f, 0.5f}, {104, 52, 56, 52});
    // 28 px is half the sprites' height, so no rows are left between the borders to stretch. It
    // also spans margin and radius for both pieces: 6 + 22 for the track and 11 + 17 for the fill.
    const glm::vec4 pillBorder(28, 28, 28, 28);
    _s.Add("slider_track", SliderTrack(), {0.5f, 0.5f}, pillBorder);
    _s.Add("slider_fill", SliderFill(), {0.5f, 0.5f}, pillBorder);
    _s.Add("slider_handle", SliderHandle());
    DrawUiIcons(_s);
    DrawUiTitle(_s);
    DrawMapSprites(_s);
    DrawUiExtra(_s);
}

}  // namespace artgen
