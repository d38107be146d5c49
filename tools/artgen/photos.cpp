/*
 * Paints the six 480 × 360 album pictures and the card for a locked one, entirely from code. A
 * scene function builds its own canvas from back to front (sky, distant land, things, foreground),
 * so the order of calls decides what hides what. DrawPhoto picks a scene by index and hands it to
 * Print, which resamples it into a second canvas with rounded corners, a vignette and an outline;
 * DrawLockedPhoto ends in the same step. Ridge functions from Hill serve both to fill the ground
 * and to find the height at which things stand, and random details use fixed seeds.
 */
#include "photos.hpp"

#include <algorithm>
#include <cmath>

#include "motifs.hpp"

namespace artgen {

namespace {

// Float copies of the size, so ratios such as `_x / kW` don't fall into integer division.
constexpr float kW = kPhotoWidth, kH = kPhotoHeight;
constexpr float kPi = 3.14159265f;

// Shared by the kite and the sunset scenes, so the same figure is recognisable in both.
const Rgba kOzlaTunic = Hex("#2f8f8a"), kOzlaHair = Hex("#5b3a29"), kOzlaScarf = Hex("#f08a3c");

// A gentle hill line across the photo.
std::function<float(float)> Hill(float _y, float _amp, float _cycles, float _phase) {
    // Captured by value, since the returned function outlives these parameters. `_cycles` counts
    // waves over the photo's width and y grows downwards, so a positive sine dips the ridge:
    // Hill(250, 22, 0.8, 2.2) gives about 268 at x = 0 and 232 at x = 300.
    return [=](float _x) { return _y + _amp * std::sin(_x / kW * 2.f * kPi * _cycles + _phase); };
}

// Colours the ground by its depth under the ridge, reaching about `_bottom` at `_fade` px; the
// noise breaks up the even bands. Snow passes whites to get a snowdrift from it.
void Grass(Canvas& _c, const std::function<float(float)>& _ridge, Rgba _top, Rgba _bottom, float _fade) {
    _c.FillBelow(_ridge, [&](glm::vec2 _p, float _d) { return Mix(_top, _bottom, _d / _fade + 0.15f * Noise(_p * 0.05f, 3)); });
}

Canvas House() {
    Canvas c(kPhotoWidth, kPhotoHeight);
    SkyGradient(c, Hex("#8ecbf0"), Hex("#fdf0d5"), 250.f);
    Sun(c, {390, 70}, 26.f, Hex("#fff8dc"), Hex("#ffe7a3", 0.8f));
    Cloud(c, {120, 80}, 140.f, 5, Hex("#ffffff"), Hex("#e4eef8"), 1.5f);
    Grass(c, Hill(215, 18, 1.2f, 0.5f), Hex("#b9dcc3"), Hex("#a3cbb0"), 120.f);
    const auto hill = Hill(250, 22, 0.8f, 2.2f);
    // The tree stands 14 px below the ridge and is painted before the grass, which then covers the
    // foot of its trunk.
    RoundTree(c, {110, hill(110) + 14}, 150.f, 130.f, 9, Hex("#7fc466"), Hex("#5ea54f"), Hex("#8a6547"));
    Grass(c, hill, Hex("#8fd06d"), Hex("#5ea54f"), 110.f);
    // The cottage: cream walls, a red roof, a warm window and smoke from the chimney.
    const glm::vec2 base(300, hill(300) + 12);
    // Puffs drift right and up while growing and thinning: the first has radius 9 and alpha 0.6,
    // the fourth radius 18 and alpha 0.3.
    for (int i = 0; i < 4; ++i) c.Circle(base + glm::vec2(44 + i * 10, -150 - i * 22), 9.f + i * 3.f, Hex("#ffffff", 0.6f - i * 0.1f));
    // The chimney goes in before the roof, whose slope hides its lower end.
    c.RoundRect(base + glm::vec2(34, -140), base + glm::vec2(54, -90), 2.f, Hex("#9a5a45"));
    const glm::vec2 wallMin = base + glm::vec2(-55, -80), wallMax = base + glm::vec2(55, 0);
    Outlined(c, wallMin, wallMax, [&](glm::vec2 _p) { return RoundBoxSdf(_p, wallMin, wallMax, 3.f); }, [](glm::vec2) { return Hex("#fbeed6"); }, 2.f);
    const std::vector<glm::vec2> roof = {base + glm::vec2(-72, -76), base + glm::vec2(72, -76), base + glm::vec2(0, -138)};
    // Adding 2 to the distance pulls the fill in by 2 px, which makes room for the 2 px outline at
    // the polygon's edge. The colour runs from the ridge at -138 (0) to the eaves at -76 (1),
    // hence the division by 62.
    Outlined(c, base + glm::vec2(-75, -140), base + glm::vec2(75, -74), [&](glm::vec2 _p) { return PolygonSdf(roof, _p) + 2.f; },
             [&](glm::vec2 _p) { return Mix(Hex("#d9694a"), Hex("#a84a32"), (_p.y - base.y + 138.f) / 62.f); }, 2.f);
    c.RoundRect(base + glm::vec2(-12, -44), base + glm::vec2(12, 0), 10.f, Hex("#8a5a3c"));
    c.RoundRect(base + glm::vec2(22, -58), base + glm::vec2(44, -34), 3.f, Hex("#ffe7a3"));
    // The two bars cross at (33, -46), the middle of the pane, where the glow is centred too.
    c.Capsule(base + glm::vec2(33, -58), base + glm::vec2(33, -34), 1.5f, Hex("#8a5a3c"));
    c.Capsule(base + glm::vec2(22, -46), base + glm::vec2(44, -46), 1.5f, Hex("#8a5a3c"));
    c.Glow(base + glm::vec2(33, -46), 26.f, Hex("#ffe7a3", 0.5f));
    // A path winding down to the viewer.
    c.Shape({0, 0}, {kW, kH}, [&](glm::vec2 _p) {
        // A large positive distance keeps the path from going on above the doorstep, where `t`
        // would be negative.
        if (_p.y < base.y) return 1e3f;
        const float t = (_p.y - base.y) / (kH - base.y);
        const float cx = base.x + 40.f * std::sin(t * 3.f) - t * 60.f;
        // Only the horizontal distance to the centre line, which is enough for a path running
        // mostly downwards. The half width grows from 6 px at the door to 36 px at the bottom
        // edge, while the centre moves from x = 300 through about 310 halfway to about 246.
        return std::abs(_p.x - cx) - (6.f + t * 30.f);
    }, Hex("#ead9b0"));
    for (int i = 0; i < 14; ++i) {
        const float x = Rand(17, i) * kW;
        // The offset of 30 gives the depth its own random draws, as `i` stays below 14. Starting
        // 20 px under the ridge keeps the flower centres below the cottage's foot at about y =
        // 244.
        Flower(c, {x, hill(x) + 20.f + Rand(17, i + 30) * 70.f}, 5.f, i % 2 ? Hex("#f3e37a") : Hex("#fffaf0"), Hex("#f0a23c"));
    }
    return c;
}

Canvas Kite() {
    Canvas c(kPhotoWidth, kPhotoHeight);
    SkyGradient(c, Hex("#78bbea"), Hex("#e6f4fb"), 300.f);
    Cloud(c, {380, 240}, 170.f, 21, Hex("#ffffff"), Hex("#dfeaf5"), 1.5f);
    Cloud(c, {90, 150}, 110.f, 22, Hex("#ffffff"), Hex("#dfeaf5"), 1.5f);
    const auto hill = Hill(300, 14, 0.6f, 1.f);
    Grass(c, hill, Hex("#8fd06d"), Hex("#5ea54f"), 80.f);
    // `hand` is a fixed point matched to the figure painted at the end, so moving or scaling the
    // figure means moving this too.
    const glm::vec2 kite(330, 100), hand(133, 266);
    // String, then the tail with its bows, then the kite.
    for (int i = 0; i < 24; ++i) {
        const float t0 = i / 24.f, t1 = (i + 1) / 24.f;
        // A straight line plus a sag that is zero at both ends and 30 px at the middle: halfway,
        // (231.5, 203) becomes (231.5, 233). The far end lies 8 px inside the kite's bottom
        // corner, so the kite painted later covers the joint.
        auto at = [&](float _t) { return glm::mix(hand, kite + glm::vec2(0, 40), _t) + glm::vec2(0, 30.f * std::sin(_t * kPi)); };
        c.Capsule(at(t0), at(t1), 0.9f, Hex("#5a4636", 0.8f));
    }
    glm::vec2 tail = kite + glm::vec2(0, 48);
    for (int i = 0; i < 5; ++i) {
        // The sideways step stays between -22 and -6 px, so the tail sways but keeps trailing
        // left.
        const glm::vec2 next = tail + glm::vec2(-14.f + 8.f * std::sin(i * 1.3f), 16.f);
        c.Capsule(tail, next, 1.2f, Hex("#5a4636"));
        c.Leaf(next + glm::vec2(-8, -3), next + glm::vec2(8, 3), 7.f, i % 2 ? Hex("#f08a3c") : Hex("#5cc3b8"));
        tail = next;
    }
    const glm::vec2 top = kite + glm::vec2(0, -48), right = kite + glm::vec2(34, -6), bottom = kite + glm::vec2(0, 48), left = kite + glm::vec2(-34, -6);
    const glm::vec2 mid = kite + glm::vec2(0, -6);
    // The whole kite is filled orange first. The three triangles below repaint three of its
    // quarters, and the lower right one keeps this colour.
    Outlined(c, kite - 52.f, kite + 52.f, [&](glm::vec2 _p) { return PolygonSdf({top, right, bottom, left}, _p); }, [](glm::vec2) { return Hex("#f08a3c"); }, 2.f);
    c.Polygon({top, right, mid}, Hex("#f8b766"));
    c.Polygon({left, bottom, mid}, Hex("#2f8f8a"));
    c.Polygon({top, left, mid}, Hex("#5cc3b8"));
    Figure(c, {120, hill(120) + 4}, 1.2f, kOzlaTunic, kOzlaHair, kOzlaScarf, false);
    return c;
}

Canvas Snow() {
    Canvas c(kPhotoWidth, kPhotoHeight);
    SkyGradient(c, Hex("#9fbbd8"), Hex("#eef3f7"), 260.f);
    const std::vector<std::pair<float, float>> peaks = {{80, 110}, {230, 70}, {390, 120}};
    c.FillBelow([&](float _x) {
        float y = 1e9f;
        // The smallest y is the highest point, so the minimum joins the peaks into one ridge. At x
        // = 155 the first peak gives 177.5 and the second 137.5, so the second one shows.
        for (auto [px, py] : peaks) y = std::min(y, py + std::abs(_x - px) * 0.9f);
        return y + 5.f * Noise({_x * 0.1f, 0.f}, 4);
    }, [&](glm::vec2 _p, float _d) {
        // A snow cap about 40 to 50 px deep, then bare rock. The noise depends on x alone, so the
        // lower edge of the cap wavers along the ridge.
        return _d < 40.f + 10.f * Noise({_p.x * 0.05f, 1.f}, 5) ? Hex("#f6f9fc") : Mix(Hex("#a9b4cc"), Hex("#8f9bb5"), _d / 200.f);
    });
    const auto drift = Hill(270, 10, 1.f, 0.2f);
    for (int i = 0; i < 7; ++i) {
        const float x = 20.f + i * 72.f + 20.f * Rand(31, i);
        // Planted 8 px below the drift line and painted before the drift, which buries the feet of
        // the trunks.
        Pine(c, {x, drift(x) + 8.f}, 90.f + 50.f * Rand(31, i + 9), Hex("#3f6b60"), Hex("#2c4b45"), Hex("#f4f8fb"));
    }
    Grass(c, drift, Hex("#f6f9fc"), Hex("#c7d3df"), 90.f);
    for (int i = 0; i < 120; ++i) {
        // Offsets of 200 and 400 exceed the 120 flakes, so x, y and size never share a draw.
        const glm::vec2 p(Rand(33, i) * kW, Rand(33, i + 200) * kH);
        const float r = 1.2f + 2.8f * Rand(33, i + 400);
        c.Glow(p, r * 2.5f, Hex("#ffffff", 0.5f));
        c.Circle(p, r, Hex("#ffffff", 0.95f));
    }
    return c;
}

Canvas Oak() {
    Canvas c(kPhotoWidth, kPhotoHeight);
    SkyGradient(c, Hex("#f1b07e"), Hex("#fde7c0"), 280.f, 0.8f);
    Sun(c, {380, 250}, 34.f, Hex("#fff3d6"), Hex("#ffd89a", 0.8f));
    const auto hill = Hill(300, 26, 0.5f, 3.6f);
    const glm::vec2 base(200, hill(200) + 6);
    RoundTree(c, base, 280.f, 300.f, 41, Hex("#7fb35a"), Hex("#5a8a44"), Hex("#7a5132"));
    // A swing from the lower branch.
    const float bx = base.x + 62.f, by = base.y - 185.f;
    c.Capsule({bx, by}, {bx, by + 120}, 1.3f, Hex("#5a4636"));
    c.Capsule({bx + 36, by + 6}, {bx + 36, by + 120}, 1.3f, Hex("#5a4636"));
    // The seat covers the last 2 px of both ropes and sticks out 6 px beyond them on either side.
    c.RoundRect({bx - 6, by + 118}, {bx + 42, by + 126}, 2.f, Hex("#8a5a3c"));
    Grass(c, hill, Hex("#a7c96a"), Hex("#6f9a4a"), 70.f);
    for (int i = 0; i < 10; ++i) GrassTuft(c, {20.f + i * 48.f, hill(20.f + i * 48.f) + 8.f}, 18.f, 43 + i, Hex("#b8d47a"), Hex("#6f9a4a"), 5);
    return c;
}

Canvas Lantern() {
    Canvas c(kPhotoWidth, kPhotoHeight);
    SkyGradient(c, Hex("#171c40"), Hex("#3a3f75"), kH);
    for (int i = 0; i < 60; ++i) {
        // Stars keep to the upper 70 % of the photo; the hill painted later covers those that fall
        // behind it.
        const glm::vec2 p(Rand(51, i) * kW, Rand(51, i + 100) * kH * 0.7f);
        c.Circle(p, 0.8f + 1.2f * Rand(51, i + 200), Hex("#fff6dd", 0.5f + 0.5f * Rand(51, i + 300)));
    }
    // A crescent moon: a disc with a second, sky-coloured disc bitten out of it.
    c.Glow({90, 70}, 70.f, Hex("#dfe6ff", 0.25f));
    // The maximum of one distance and the negated other subtracts the second disc. At (102, 62)
    // the values are about -11.6 and 22, so the point is outside and the sky shows; at (70, 80)
    // they are about -3.6 and -14.7, so it belongs to the moon.
    c.Shape({60, 40}, {120, 100}, [](glm::vec2 _p) { return std::max(glm::length(_p - glm::vec2(90, 70)) - 26.f, -(glm::length(_p - glm::vec2(102, 62)) - 22.f)); },
            Hex("#f4f1dc"));
    c.FillBelow(Hill(270, 20, 0.7f, 0.8f), [](glm::vec2, float _d) { return Mix(Hex("#232447"), Hex("#151633"), _d / 100.f); });
    // The post and its hanging lantern.
    c.RoundRect({300, 120}, {310, 300}, 3.f, Hex("#3b2e3a"));
    c.Capsule({305, 124}, {348, 124}, 4.f, Hex("#3b2e3a"));
    c.Capsule({345, 124}, {345, 150}, 1.2f, Hex("#3b2e3a"));
    // A wide dim glow and a narrow bright one, both laid down before the body so they shine from
    // behind it.
    c.Glow({345, 185}, 150.f, Hex("#ffb347", 0.35f), 1.8f);
    c.Glow({345, 185}, 60.f, Hex("#ffe7a3", 0.7f), 1.5f);
    Outlined(c, {320, 150}, {370, 220}, [](glm::vec2 _p) {
        const glm::vec2 q = (_p - glm::vec2(345, 185)) / glm::vec2(24, 32);
        // Multiplying by 24 turns the scaled length back into pixels. That is exact along x, but 8
        // px below the lantern it reads as 6, so the outline comes out slightly thicker at the top
        // and bottom.
        return (glm::length(q) - 1.f) * 24.f;
    }, [](glm::vec2 _p) { return Mix(Hex("#fff0c4"), Hex("#f5a04a"), glm::length(_p - glm::vec2(345, 180)) / 34.f); }, 2.f);
    // The outer ribs are 8 px shorter at each end, to follow the narrowing ellipse.
    for (float y : {165.f, 185.f, 205.f}) c.Capsule({325.f + std::abs(y - 185.f) * 0.4f, y}, {365.f - std::abs(y - 185.f) * 0.4f, y}, 0.8f, Hex("#c7753a", 0.6f));
    // The caps are painted last to hide the end of the cord and the tips of the ellipse.
    c.RoundRect({335, 148}, {355, 156}, 2.f, Hex("#3b2e3a"));
    c.RoundRect({337, 214}, {353, 222}, 2.f, Hex("#3b2e3a"));
    for (int i = 0; i < 12; ++i) {
        const glm::vec2 p(180.f + Rand(53, i) * 280.f, 150.f + Rand(53, i + 20) * 170.f);
        c.Glow(p, 9.f, Hex("#fff3a0", 0.8f));
        c.Circle(p, 1.5f, Hex("#fffbe0"));
    }
    return c;
}

Canvas Together() {
    Canvas c(kPhotoWidth, kPhotoHeight);
    SkyGradient(c, Hex("#8c7fc2"), Hex("#fde2b8"), 250.f, 0.9f);
    c.Glow({240, 250}, 260.f, Hex("#f7a66b", 0.6f), 1.4f);
    Sun(c, {240, 250}, 40.f, Hex("#fff0cf"), Hex("#ffc98a", 0.8f));
    Cloud(c, {100, 110}, 120.f, 61, Hex("#fbd2c0"), Hex("#d7a4b8"), 1.5f);
    Cloud(c, {400, 80}, 90.f, 62, Hex("#fbd2c0"), Hex("#d7a4b8"), 1.5f);
    // This far land covers the lower part of the sun's disc, leaving it half set.
    c.FillBelow(Hill(262, 6, 0.5f, 0.f), [](glm::vec2, float _d) { return Mix(Hex("#c98a86"), Hex("#9e6a78"), _d / 60.f); });
    // The two of them sit side by side on the edge of a hill, watching the sun go down.
    const auto hill = [](float _x) { return 290.f + std::pow((_x - 120.f) / 240.f, 2.f) * 60.f; };
    c.FillBelow(hill, [](glm::vec2, float _d) { return Mix(Hex("#6f8a4f"), Hex("#4b5e3a"), _d / 70.f); });
    Figure(c, {150, hill(150) + 2}, 1.15f, kOzlaTunic, kOzlaHair, kOzlaScarf, true);
    Figure(c, {196, hill(196) + 2}, 1.25f, Hex("#b8574f"), Hex("#e0b060"), Hex("#f4e6c8"), true);
    for (int i = 0; i < 2; ++i) {
        const glm::vec2 b(330.f + i * 40.f, 120.f + i * 18.f);
        // The middle point is 5 px lower than the wing tips, so the two strokes make a shallow V.
        c.Capsule(b, b + glm::vec2(8, 5), 1.4f, Hex("#5a4a5e"));
        c.Capsule(b + glm::vec2(8, 5), b + glm::vec2(16, 0), 1.4f, Hex("#5a4a5e"));
    }
    return c;
}

// Rounds the corners, darkens the edges a touch and draws the outline, so every photo reads as a print.
Canvas Print(const Canvas& _scene) {
    Canvas c(kPhotoWidth, kPhotoHeight);
    // The 3 px inset leaves room for the 2.5 px outline inside the canvas.
    const glm::vec2 mn(3, 3), mx(kW - 3, kH - 3);
    Outlined(c, mn, mx, [&](glm::vec2 _p) { return RoundBoxSdf(_p, mn, mx, 14.f); },
             [&](glm::vec2 _p) {
                 const glm::vec2 q = (_p / glm::vec2(kW, kH) - 0.5f) * 2.f;
                 // `q` runs from -1 to 1 on both axes, so the factor is 1 at the centre, 0.91 in
                 // the middle of an edge and 0.82 in a corner.
                 const float vignette = 1.f - 0.18f * std::pow(glm::length(q) / 1.414f, 2.f);
                 // Clamped so that a position on the border still reads an existing pixel of the
                 // scene.
                 const int x = std::clamp(static_cast<int>(_p.x), 0, kPhotoWidth - 1), y = std::clamp(static_cast<int>(_p.y), 0, kPhotoHeight - 1);
                 return Shade(_scene.Get(x, y), vignette);
             },
             2.5f);
    return c;
}

}  // namespace

// Paints the scene afresh on each call. An index outside 0 to 4, negative ones included, gives the
// last picture.
Canvas DrawPhoto(int _index) {
    switch (_index) {
        case 0: return Print(House());
        case 1: return Print(Kite());
        case 2: return Print(Snow());
        case 3: return Print(Oak());
        case 4: return Print(Lantern());
        default: return Print(Together());
    }
}

Canvas DrawLockedPhoto() {
    Canvas scene(kPhotoWidth, kPhotoHeight);
    scene.Fill([](glm::vec2 _p) {
        // Diagonal bands 14 px wide, repeating every 28: (10, 0) sums to 10 and stays plain, (10,
        // 10) sums to 20 and is darkened to 0.96.
        const float stripe = std::fmod(_p.x + _p.y, 28.f) < 14.f ? 1.f : 0.96f;
        return Shade(Mix(Hex("#d9d4dc"), Hex("#b9b3c1"), _p.y / kH), stripe);
    });
    scene.Glow({kW / 2, kH / 2}, 150.f, Hex("#ffffff", 0.5f));
    // Placed 20 px below the middle because the position is that of the body, and the shackle
    // rises above it.
    Padlock(scene, {kW / 2, kH / 2 + 20.f}, 1.1f);
    return Print(scene);
}

}  // namespace artgen
