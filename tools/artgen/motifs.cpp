/*
 * Paints reusable scenery, figures and icons onto a Canvas whose y axis runs downwards, so "up" is
 * a negative y throughout. Larger shapes are signed distance functions, in pixels and negative
 * inside, handed to Canvas::Shape with a box that has to enclose them; Outlined adds an ink edge
 * to such a shape. Small parts are plain circles, capsules, leaves and polygons. Later strokes
 * cover earlier ones, so the order of the calls inside each motif decides how it looks. Variation
 * comes from Rand with the caller's seed and an index, and the motifs keep no state of their own
 * between calls.
 */
#include "motifs.hpp"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {
constexpr float kPi = 3.14159265f;
// With y pointing down, a positive angle turns clockwise on screen: {0, -1} becomes {sin a, -cos
// a}, an upward vector leaning right. Fern, grass, crystals and feathers all depend on this
// direction.
glm::vec2 Rot(glm::vec2 _v, float _a) { return {_v.x * std::cos(_a) - _v.y * std::sin(_a), _v.x * std::sin(_a) + _v.y * std::cos(_a)}; }
}  // namespace

// Takes the distance to the nearest edge, then makes it negative when an even-odd ray test says
// the point is inside. For a square from (0,0) to (10,10), the point (5,2) gives -2. The polygon
// closes itself, so the first point need not be repeated, and either winding works. An empty list
// skips the loop and returns 1e9, far outside.
float PolygonSdf(const std::vector<glm::vec2>& _pts, glm::vec2 _p) {
    float d = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = _pts.size() - 1; i < _pts.size(); j = i++) {
        const glm::vec2 a = _pts[j], b = _pts[i];
        const glm::vec2 e = b - a, w = _p - a;
        // The clamp keeps the nearest point on the segment instead of its endless line. The 1e-6
        // floor lets two equal neighbouring points through without dividing by zero; Spike
        // produces such a pair at its tip.
        const float h = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-6f), 0.f, 1.f);
        d = std::min(d, glm::length(w - e * h));
        // The two strict comparisons differ only if the edge really crosses the point's height, so
        // b.y - a.y cannot be zero in the division, and a corner shared by two edges is not
        // counted twice. Each crossing to the right of the point flips the flag.
        if (((a.y > _p.y) != (b.y > _p.y)) && (_p.x < (b.x - a.x) * (_p.y - a.y) / (b.y - a.y) + a.x)) inside = !inside;
    }
    return inside ? -d : d;
}

// Measures to a box shrunk by _r, then subtracts _r to grow it back with round corners. For a 100
// × 40 box with _r 10, h is (40, 10): the middle of the right side gives 10 - 10 = 0 and the
// centre gives -10 - 10 = -20. _r must not exceed half the shorter side, or h turns negative and
// the sides no longer lie on zero.
float RoundBoxSdf(glm::vec2 _p, glm::vec2 _min, glm::vec2 _max, float _r) {
    const glm::vec2 c = (_min + _max) * 0.5f, h = (_max - _min) * 0.5f - _r;
    const glm::vec2 q = glm::abs(_p - c) - h;
    return glm::length(glm::max(q, 0.f)) + std::min(std::max(q.x, q.y), 0.f) - _r;
}

// The ink is the whole shape grown by _outline and painted first; the fill then covers all but the
// rim. A translucent fill therefore lets the ink show through. _sdf has to return real pixel
// distances for the rim to be _outline wide.
void Outlined(Canvas& _c, glm::vec2 _min, glm::vec2 _max, const std::function<float(glm::vec2)>& _sdf,
              const std::function<Rgba(glm::vec2)>& _color, float _outline, Rgba _ink) {
    // Subtracting from a distance moves its zero line outwards, so the box must grow by the same
    // amount to hold the rim.
    if (_outline > 0.f) _c.Shape(_min - _outline, _max + _outline, [&](glm::vec2 _p) { return _sdf(_p) - _outline; }, _ink);
    _c.Shape(_min, _max, _sdf, _color);
}

// Scales the distance so that -_blur to +_blur maps to -0.5 to +0.5, which stretches the edge over
// both sides of the outline. The box grows by _blur for the outer half. _blur divides, so it must
// be above zero.
void SoftShadow(Canvas& _c, glm::vec2 _min, glm::vec2 _max, const std::function<float(glm::vec2)>& _sdf, float _blur, Rgba _color) {
    _c.Shape(_min - _blur, _max + _blur, [&](glm::vec2 _p) { return _sdf(_p) / _blur * 0.5f; }, _color);
}

// Sets every pixel of the canvas, so it belongs before the other motifs. The colour depends on the
// row alone; rows below _horizonY clamp to the horizon colour. A _curve above 1 holds the top
// colour longer: halfway down with _curve 2, only 0.25 of the horizon colour is mixed in.
void SkyGradient(Canvas& _c, Rgba _top, Rgba _horizon, float _horizonY, float _curve) {
    for (int y = 0; y < _c.height(); ++y) {
        const Rgba col = Mix(_top, _horizon, std::pow(std::clamp((y + 0.5f) / _horizonY, 0.f, 1.f), _curve));
        for (int x = 0; x < _c.width(); ++x) _c.Set(x, y, col);
    }
}

// Layers from the widest and faintest to the sharpest: a weak glow out to six radii, a stronger
// one to 2.2 radii, then the disc on top.
void Sun(Canvas& _c, glm::vec2 _centre, float _r, Rgba _disc, Rgba _glow) {
    _c.Glow(_centre, _r * 6.f, Rgba(glm::vec3(_glow), _glow.a * 0.45f), 2.2f);
    _c.Glow(_centre, _r * 2.2f, _glow, 1.5f);
    _c.Circle(_centre, _r, _disc);
}

void Cloud(Canvas& _c, glm::vec2 _centre, float _width, std::uint32_t _seed, Rgba _light, Rgba _shade, float _soft, float _outline) {
    // A row of puffs, the middle ones tallest, cut flat a little below the centre line.
    struct Puff {
        glm::vec2 c;
        float r;
    };
    std::vector<Puff> puffs;
    // Gives 4 to 6 puffs while Rand stays in 0 to 1, excluding 1. Index 0 is used here, 1 onwards
    // for radii and 11 onwards for heights, so these draws do not share values.
    const int n = 4 + static_cast<int>(Rand(_seed, 0) * 3.f);
    for (int i = 0; i < n; ++i) {
        const float t = (i + 0.5f) / n;
        // The sine peaks at the middle of the row. With _width 200 and five puffs, the middle
        // radius starts at 48 and the end ones at about 33, each plus up to 8 at random.
        const float r = _width * (0.13f + 0.11f * std::sin(t * kPi) + 0.04f * Rand(_seed, i + 1));
        puffs.push_back({_centre + glm::vec2((t - 0.5f) * _width * 0.72f, -r * 0.45f + _width * 0.03f * Rand(_seed, i + 11)), r});
    }
    const float base = _centre.y + _width * 0.1f;
    auto sdf = [&](glm::vec2 _p) {
        float d = 1e9f;
        for (const auto& pf : puffs) d = std::min(d, glm::length(_p - pf.c) - pf.r);
        // Cut flat at the base with a smooth maximum so the bottom corners stay round.
        const float flat = _p.y - base;
        const float k = _width * 0.04f;
        // Beyond k of difference the larger of d and flat wins unchanged; in between they blend.
        // Where both are equal, h is 0.5 and k / 4 is added, so with _width 200 (k = 8) the corner
        // is pulled in by 2 pixels.
        const float h = std::clamp(0.5f + 0.5f * (d - flat) / k, 0.f, 1.f);
        return flat + (d - flat) * h + k * h * (1 - h);
    };
    // The box leaves room for the largest puffs at their greatest random size; changing the radii
    // or the spread above means checking it again.
    const glm::vec2 mn = _centre - glm::vec2(_width * 0.62f, _width * 0.5f), mx = _centre + glm::vec2(_width * 0.62f, _width * 0.2f);
    const float top = _centre.y - _width * 0.3f;
    auto colour = [&](glm::vec2 _p) { return Mix(_light, _shade, (_p.y - top) / (base - top)); };
    // Dividing the distance by _soft widens the edge into a haze, and the box grows to match. A
    // soft cloud ignores _outline, since a hard ink line would undo the blur.
    if (_soft > 1.f) _c.Shape(mn - _soft, mx + _soft, [&](glm::vec2 _p) { return sdf(_p) / _soft; }, colour);
    else Outlined(_c, mn, mx, sdf, colour, _outline);
}

// Builds a lumpy half-ellipse standing on _base, with a wobbling radius per corner, and shades it
// as if lit from the upper left.
void Rock(Canvas& _c, glm::vec2 _base, float _w, float _h, std::uint32_t _seed, Rgba _light, Rgba _dark, float _outline) {
    std::vector<glm::vec2> pts;
    const int n = 9;
    for (int i = 0; i <= n; ++i) {
        const float a = kPi * i / n;  // from the right foot over the top to the left foot
        const float wob = 0.85f + 0.25f * Rand(_seed, i);
        // The two feet skip the wobble in x so the rock keeps its width _w on the ground. The max
        // guards the left foot, where sin(kPi) in float can come out slightly below zero and pow
        // with a fractional exponent would return NaN.
        pts.push_back(_base + glm::vec2(std::cos(a) * _w * 0.5f * (i == 0 || i == n ? 1.f : wob), -std::pow(std::max(0.f, std::sin(a)), 0.7f) * _h * wob));
    }
    const glm::vec2 mn = _base - glm::vec2(_w * 0.65f, _h * 1.15f), mx = _base + glm::vec2(_w * 0.65f, 1.f);
    // Adding 2 moves the edge 2 pixels inwards, so the filled rock is slightly smaller than its
    // corner points and the outline starts from there.
    Outlined(_c, mn, mx, [&](glm::vec2 _p) { return PolygonSdf(pts, _p) + 2.f; },
             [&](glm::vec2 _p) {
                 const glm::vec2 q = (_p - _base) / glm::vec2(_w, _h);
                 const float n2 = Noise(_p * 0.08f, _seed);
                 // q.x runs from about -0.5 to 0.5 and q.y from -1 at the top to 0 at the foot.
                 // With neutral noise the mix is -0.1 at the upper left and 1.2 at the lower
                 // right, so the light colour fades diagonally to the dark one.
                 return Mix(_light, _dark, 0.55f + q.x * 0.7f + (q.y + 0.5f) * 0.6f + (n2 - 0.5f) * 0.3f);
             },
             _outline);
    // A lit facet on the upper left.
    std::vector<glm::vec2> facet = {_base + glm::vec2(-_w * 0.3f, -_h * 0.55f), _base + glm::vec2(-_w * 0.05f, -_h * 0.82f),
                                    _base + glm::vec2(_w * 0.12f, -_h * 0.6f), _base + glm::vec2(-_w * 0.12f, -_h * 0.42f)};
    _c.Polygon(facet, Rgba(glm::vec3(Mix(_light, Hex("#ffffff"), 0.3f)), 0.35f));
}

// Stacks three triangles from the bottom up, each overlapping the one below. For _h 100 they span
// about 10 to 60, 19 to 66 and 28 to 71 pixels above _base, and the 16-pixel trunk ends hidden
// inside the lowest. A _snow alpha of zero leaves the caps out.
void Pine(Canvas& _c, glm::vec2 _base, float _h, Rgba _green, Rgba _dark, Rgba _snow) {
    _c.RoundRect(_base - glm::vec2(_h * 0.035f, _h * 0.16f), _base + glm::vec2(_h * 0.035f, 0.f), 2.f, Shade(_dark, 0.8f));
    const int tiers = 3;
    for (int i = 0; i < tiers; ++i) {
        const float t = static_cast<float>(i) / tiers;
        const float bottom = _base.y - _h * (0.1f + 0.27f * t), top = bottom - _h * (0.5f - 0.1f * t);
        const float half = _h * (0.3f - 0.07f * i);
        std::vector<glm::vec2> tri = {{_base.x - half, bottom}, {_base.x + half, bottom}, {_base.x, top}};
        _c.Shape({_base.x - half, top}, {_base.x + half, bottom}, [&](glm::vec2 _p) { return PolygonSdf(tri, _p); },
                 [&](glm::vec2 _p) { return Mix(_green, _dark, (_p.x - _base.x) / half * 0.6f + 0.4f); });
        if (_snow.a > 0.f) {
            // The cap goes down 0.32 of the tier, where the triangle is 0.32 of its full half
            // width, so the cap's outer corners sit exactly on the sides. Change both figures
            // together. The next tier is drawn over it, leaving snow showing at either side.
            const float sh = (bottom - top) * 0.32f;
            std::vector<glm::vec2> cap = {{_base.x - half * 0.32f, top + sh}, {_base.x - half * 0.1f, top + sh * 0.8f},
                                          {_base.x + half * 0.05f, top + sh * 1.05f}, {_base.x + half * 0.32f, top + sh}, {_base.x, top}};
            _c.Polygon(cap, _snow);
        }
    }
}

// Draws trunk and two boughs first, then a crown of overlapping circles that hides their upper
// ends.
void RoundTree(Canvas& _c, glm::vec2 _base, float _h, float _w, std::uint32_t _seed, Rgba _leaf, Rgba _leafDark, Rgba _trunk) {
    const float trunkW = _w * 0.09f;
    _c.Polygon({_base + glm::vec2(-trunkW * 1.4f, 0), _base + glm::vec2(trunkW * 1.4f, 0), _base + glm::vec2(trunkW * 0.7f, -_h * 0.55f),
                _base + glm::vec2(-trunkW * 0.7f, -_h * 0.55f)},
               _trunk);
    _c.Capsule(_base + glm::vec2(0, -_h * 0.45f), _base + glm::vec2(_w * 0.2f, -_h * 0.68f), trunkW * 0.45f, _trunk);
    _c.Capsule(_base + glm::vec2(0, -_h * 0.5f), _base + glm::vec2(-_w * 0.22f, -_h * 0.7f), trunkW * 0.4f, _trunk);
    const glm::vec2 crown = _base + glm::vec2(0, -_h * 0.68f);
    const int n = 7;
    // All the dark circles go down before any light one, or a later dark circle would cover a lit
    // neighbour. Both passes draw the same Rand index and so start from the same radius; the light
    // circle is smaller and shifted up and left, leaving a shaded lower rim.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            const float a = kPi * (0.9f + 1.2f * i / (n - 1));  // from the lower left over the top to the lower right
            const glm::vec2 off(std::cos(a) * _w * 0.3f, std::sin(a) * _h * 0.2f);
            const float r = _w * (0.2f + 0.06f * Rand(_seed, i));
            if (pass == 0) _c.Circle(crown + off + glm::vec2(0, r * 0.15f), r, _leafDark);
            else _c.Circle(crown + off * 0.8f - glm::vec2(r * 0.1f, r * 0.15f), r * 0.82f, _leaf);
        }
    // Fills the middle that the ring of seven circles leaves uncovered.
    _c.Circle(crown + glm::vec2(0, -_h * 0.03f), _w * 0.3f, _leaf);
}

void GrassTuft(Canvas& _c, glm::vec2 _base, float _h, std::uint32_t _seed, Rgba _light, Rgba _dark, int _blades) {
    for (int i = 0; i < _blades; ++i) {
        // Spreads the blades over -0.5 to 0.5. A single blade gets 0, which avoids dividing by
        // zero, and a count of zero draws nothing.
        const float t = _blades > 1 ? static_cast<float>(i) / (_blades - 1) - 0.5f : 0.f;
        const float lean = t * 1.1f + (Rand(_seed, i) - 0.5f) * 0.4f;
        // Outer blades lose up to a quarter of their length, giving a domed tuft. The index
        // offsets 40 and 80 keep lean, length and colour apart for up to 40 blades.
        const float len = _h * (0.6f + 0.4f * Rand(_seed, i + 40)) * (1.f - std::abs(t) * 0.5f);
        // The root sits 2 pixels below _base so the blades seem to grow out of the ground.
        const glm::vec2 root = _base + glm::vec2(t * _h * 0.3f, 2.f);
        _c.Leaf(root, root + Rot({0, -len}, lean), std::max(2.f, _h * 0.13f), Mix(_dark, _light, Rand(_seed, i + 80)));
    }
}

// Walks along the stem in 14 short segments, turning a little more at each and placing a pair of
// leaves at every joint. The next segment starts where the last ended, so p and a carry the shape
// along.
void Fern(Canvas& _c, glm::vec2 _base, float _len, float _angle, std::uint32_t _seed, Rgba _color) {
    const int steps = 14;
    glm::vec2 p = _base;
    float a = _angle;
    // Takes the sign of _angle, so a fern bends further towards the side it already leans to;
    // exactly 0 bends right. With Rand in 0 to 1, the stem has turned about 1.5 to 2.2 radians by
    // its last segment.
    const float curl = (_angle >= 0 ? 1.f : -1.f) * (0.9f + 0.4f * Rand(_seed, 0)) / steps;
    for (int i = 0; i < steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        const glm::vec2 next = p + Rot({0, -_len / steps}, a);
        _c.Capsule(p, next, std::max(1.f, _len * 0.012f * (1.f - t)), Shade(_color, 0.8f));
        // Leaves are longest about a quarter of the way up and shrink towards the tip. The 0.25
        // offset keeps the last pair from vanishing: for _len 100 they go from about 18 to 20 and
        // down to about 7 pixels.
        const float leaf = _len * 0.2f * std::sin((1.f - t) * kPi * 0.55f + 0.25f);
        for (int side = -1; side <= 1; side += 2) {
            const glm::vec2 tip = next + Rot({side * leaf, -leaf * 0.35f}, a);
            _c.Leaf(next, tip, std::max(2.f, leaf * 0.38f), Mix(_color, Shade(_color, 1.2f), side > 0 ? 0.6f : 0.f));
        }
        p = next;
        a += curl * (1.f + t * 2.f);
    }
}

// Five petals at 72 degree steps overlap around the centre, and the heart is painted last to cover
// where they meet. Petals reach 1.05 × _r from _pos, slightly past the nominal radius.
void Flower(Canvas& _c, glm::vec2 _pos, float _r, Rgba _petal, Rgba _heart) {
    for (int i = 0; i < 5; ++i) {
        const float a = i * 2.f * kPi / 5.f;
        _c.Circle(_pos + glm::vec2(std::cos(a), std::sin(a)) * _r * 0.55f, _r * 0.5f, _petal);
    }
    _c.Circle(_pos, _r * 0.35f, _heart);
}

void Crystal(Canvas& _c, glm::vec2 _base, float _h, float _w, float _angle, Rgba _color, float _glow) {
    // Maps crystal coordinates to the canvas: x from -0.5 to 0.5 across the width, y from 0 at the
    // base to 1 at the tip, turned about _base. Every corner goes through it, so the facets tilt
    // together.
    auto P = [&](float _x, float _y) { return _base + Rot({_x * _w, -_y * _h}, _angle); };
    const glm::vec2 tip = P(0.f, 1.f);
    // Centred 60 percent of the way to the tip and painted first, so the light lies behind the
    // body.
    if (_glow > 0.f) _c.Glow(tip * 0.6f + _base * 0.4f, _h * 0.9f, Rgba(glm::vec3(_color), 0.35f * _glow), 2.f);
    const std::vector<glm::vec2> left = {P(-0.5f, 0.f), P(0.f, 0.f), P(0.f, 0.8f), tip, P(-0.5f, 0.72f)};
    const std::vector<glm::vec2> right = {P(0.f, 0.f), P(0.5f, 0.f), P(0.5f, 0.72f), tip, P(0.f, 0.8f)};
    std::vector<glm::vec2> all = {P(-0.5f, 0.f), P(0.5f, 0.f), P(0.5f, 0.72f), tip, P(-0.5f, 0.72f)};
    // The bounds come from the turned corners, because a tilted crystal can reach beyond its
    // upright box on any side.
    const glm::vec2 mn = glm::min(glm::min(P(-0.5f, 0.f), P(0.5f, 0.f)), glm::min(tip, glm::min(P(-0.5f, 0.72f), P(0.5f, 0.72f))));
    const glm::vec2 mx = glm::max(glm::max(P(-0.5f, 0.f), P(0.5f, 0.f)), glm::max(tip, glm::max(P(-0.5f, 0.72f), P(0.5f, 0.72f))));
    // A dark copy of the whole silhouette, 1.5 pixels larger, goes under the two facets and
    // remains as the edge. The 3 pixel margin keeps that growth within the box.
    _c.Shape(mn - 3.f, mx + 3.f, [&](glm::vec2 _p) { return PolygonSdf(all, _p) - 1.5f; }, Shade(_color, 0.35f));
    _c.Polygon(left, Mix(_color, Hex("#ffffff"), 0.35f));
    _c.Polygon(right, Shade(_color, 0.8f));
    _c.Leaf(P(-0.25f, 0.15f), P(-0.25f, 0.7f), std::max(1.5f, _w * 0.08f), Hex("#ffffff", 0.6f));
}

void Star(Canvas& _c, glm::vec2 _centre, float _r, Rgba _color, float _outline) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, which is straight up here, and steps by 36. Even corners use the
        // full radius and odd ones 0.45 of it, making five points.
        const float a = -kPi / 2 + i * kPi / 5;
        const float r = i % 2 == 0 ? _r : _r * 0.45f;
        pts.push_back(_centre + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    Outlined(_c, _centre - _r, _centre + _r, [&](glm::vec2 _p) { return PolygonSdf(pts, _p) + 1.f; }, [&](glm::vec2) { return _color; }, _outline);
}

// A small person facing right, built from offsets in units of _s. Standing, _base is the ground
// between the feet and the head centre is 55 units above it; sitting, _base is the seat, the head
// centre is 37 units up and the shin hangs 9 units below.
void Figure(Canvas& _c, glm::vec2 _base, float _s, Rgba _body, Rgba _hair, Rgba _scarf, bool _sitting) {
    const Rgba skin = Hex("#f2c9a0"), legs = Hex("#3b3552");
    // The floor keeps the ink at about 0.96 pixels or more, so very small figures still have a
    // visible outline.
    const float ink = 1.6f * std::max(_s, 0.6f);
    // Inks and fills one limb at a time, so the ink of a later limb stays visible where it crosses
    // an earlier one.
    auto limb = [&](glm::vec2 _a, glm::vec2 _b, float _r, Rgba _col) {
        _c.Capsule(_a, _b, _r + ink, kInk);
        _c.Capsule(_a, _b, _r, _col);
    };
    const glm::vec2 hip = _base + glm::vec2(0, _sitting ? -4.f * _s : -22.f * _s);
    if (_sitting) {
        limb(hip, hip + glm::vec2(14, 0) * _s, 4.f * _s, legs);
        limb(hip + glm::vec2(14, 0) * _s, hip + glm::vec2(16, 13) * _s, 3.6f * _s, legs);
    } else {
        limb(hip, _base + glm::vec2(-5, -2) * _s, 4.f * _s, legs);
        limb(hip, _base + glm::vec2(5, -2) * _s, 4.f * _s, legs);
    }
    const glm::vec2 chest = hip + glm::vec2(1, -20) * _s;
    const std::vector<glm::vec2> body = {hip + glm::vec2(-10, 3) * _s, hip + glm::vec2(10, 3) * _s, chest + glm::vec2(6, 0) * _s,
                                         chest + glm::vec2(-6, 0) * _s};
    Outlined(_c, hip + glm::vec2(-12, -24) * _s, hip + glm::vec2(12, 5) * _s, [&](glm::vec2 _p) { return PolygonSdf(body, _p); },
             [&](glm::vec2) { return _body; }, ink);
    limb(chest + glm::vec2(0, 2) * _s, chest + glm::vec2(9, 14) * _s, 3.f * _s, Shade(_body, 0.85f));
    const glm::vec2 head = chest + glm::vec2(2, -13) * _s;
    // The scarf's tail trails to the left, behind the figure. The neck wrap covers its start, and
    // the head then covers the top of the wrap.
    limb(chest + glm::vec2(-2, 0) * _s, chest + glm::vec2(-13, 4) * _s, 2.6f * _s, _scarf);
    _c.Circle(chest + glm::vec2(1, -1) * _s, 5.f * _s + ink, kInk);
    _c.Circle(chest + glm::vec2(1, -1) * _s, 5.f * _s, _scarf);
    _c.Circle(head, 11.f * _s + ink, kInk);
    _c.Circle(head, 11.f * _s, skin);
    _c.Shape(head - 14.f * _s, head + 14.f * _s,
             [&](glm::vec2 _q) {
                 const float cap = glm::length(_q - (head + glm::vec2(-2, -2) * _s)) - 11.5f * _s;
                 const float cut = _q.y - (head.y + 1.f * _s);
                 const float face = -(glm::length(_q - (head + glm::vec2(7, 3) * _s)) - 7.f * _s);
                 // Taking the maximum intersects shapes: inside a circle slightly larger than the
                 // head, above the cut line, and outside the face circle, whose distance is
                 // negated for that. What remains is hair over the top and back of the head.
                 return std::max(std::max(cap, cut), face);
             },
             _hair);
    _c.Circle(head + glm::vec2(6, 1) * _s, 1.9f * _s, Hex("#2a2233"));
    _c.Circle(head + glm::vec2(4.5f, 5) * _s, 2.f * _s, Hex("#f09a8a", 0.6f));
}

// One outline serves both directions: _up makes the tip rise from _root, otherwise it hangs below
// it.
void Spike(Canvas& _c, glm::vec2 _root, float _len, float _w, bool _up, Rgba _color, Rgba _rim) {
    const float dir = _up ? -1.f : 1.f;
    // Rings of narrowing width give the dripping, banded look of limestone.
    std::vector<glm::vec2> left, right;
    const int n = 8;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / n;
        // The power narrows the spike to exactly zero at the tip, while the sine, about three
        // waves along the length, swells and pinches the width by up to 8 percent.
        const float half = _w * 0.5f * std::pow(1.f - t, 1.3f) * (1.f + 0.08f * std::sin(t * 19.f));
        left.push_back(_root + glm::vec2(-half, dir * _len * t));
        right.push_back(_root + glm::vec2(half, dir * _len * t));
    }
    std::vector<glm::vec2> poly(left.begin(), left.end());
    // The right side is added in reverse, so the outline runs from root to tip and back. In the
    // same order as the left it would cross itself.
    poly.insert(poly.end(), right.rbegin(), right.rend());
    const glm::vec2 mn(_root.x - _w * 0.6f, std::min(_root.y, _root.y + dir * _len) - 2.f);
    const glm::vec2 mx(_root.x + _w * 0.6f, std::max(_root.y, _root.y + dir * _len) + 2.f);
    _c.Shape(mn, mx, [&](glm::vec2 _p) { return PolygonSdf(poly, _p); },
             [&](glm::vec2 _p) {
                 const float side = (_p.x - _root.x) / (_w * 0.5f);
                 // Only the left part catches the rim colour: the mix is 0 from side -0.29
                 // rightwards, 0.24 at -0.5 and 0.8 at the left edge.
                 return Mix(_color, _rim, std::clamp(-side * 1.4f - 0.4f, 0.f, 1.f) * 0.8f);
             });
}

void Padlock(Canvas& _c, glm::vec2 _centre, float _s) {
    const float ink = 3.f * _s;
    // Shackle: a thick half ring with straight legs into the body.
    const glm::vec2 arc = _centre + glm::vec2(0, -38) * _s;
    auto shackle = [&](glm::vec2 _p) {
        const glm::vec2 q = _p - arc;
        const float r = 26.f * _s;
        // Above the arc centre this is a ring; below it, the distance to two upright legs 30 units
        // long. At q.y = 0 both formulas agree, so there is no seam.
        const float d = q.y < 0.f ? std::abs(glm::length(q) - r) : glm::length(glm::vec2(std::abs(q.x) - r, std::max(0.f, q.y - 30.f * _s)));
        return d - 7.f * _s;
    };
    // The shackle is painted before the body, which hides the lower ends of its legs.
    Outlined(_c, arc - glm::vec2(40, 40) * _s, arc + glm::vec2(40, 40) * _s, shackle,
             [&](glm::vec2 _p) { return Mix(Hex("#dfe4ec"), Hex("#8d95a6"), (_p.x - arc.x) / (60.f * _s) + 0.5f); }, ink);
    const glm::vec2 mn = _centre + glm::vec2(-42, -22) * _s, mx = _centre + glm::vec2(42, 50) * _s;
    Outlined(_c, mn, mx, [&](glm::vec2 _p) { return RoundBoxSdf(_p, mn, mx, 14.f * _s); },
             [&](glm::vec2 _p) { return Mix(Hex("#f6d77a"), Hex("#d39a34"), (_p.y - mn.y) / (mx.y - mn.y)); }, ink);
    _c.RoundRect(mn + glm::vec2(8, 6) * _s, glm::vec2(mx.x - 8.f * _s, mn.y + 16.f * _s), 6.f * _s, Hex("#fff3c4", 0.55f));
    _c.Circle(_centre + glm::vec2(0, 8) * _s, 9.f * _s, Hex("#5a4636"));
    _c.Polygon({_centre + glm::vec2(-5, 10) * _s, _centre + glm::vec2(5, 10) * _s, _centre + glm::vec2(7, 32) * _s, _centre + glm::vec2(-7, 32) * _s},
               Hex("#5a4636"));
}

// Works in a frame turned with the feather: dir points to the tip, side to its right. Layers go
// down as halo, vane, down, barbs and shaft; a ghost stops after the vane.
void Feather(Canvas& _c, glm::vec2 _centre, float _len, float _angle, bool _ghost, const FeatherTint& _tint, Rgba _halo) {
    // The vane is a lens along a gently bent shaft, a little narrower on one side.
    const glm::vec2 dir = Rot({0, -1}, _angle), side = Rot({1, 0}, _angle);
    const glm::vec2 tip = _centre + dir * (_len * 0.5f), root = _centre - dir * (_len * 0.5f);
    const float half = _len * 0.16f;
    auto vane = [&](glm::vec2 _p) {
        const glm::vec2 q = _p - root;
        const float along = glm::dot(q, dir) / _len, across = glm::dot(q, side);
        // The first 16 percent of the length is bare quill, so t runs from 0 to 1 over the vane
        // alone.
        const float t = std::clamp((along - 0.16f) / 0.84f, 0.f, 1.f);
        // Shifts the vane's centre line sideways, most at its middle: for _len 100, half is 16 and
        // the shift peaks at 4 pixels.
        const float bend = std::sin(t * kPi) * half * 0.25f;
        const float width = half * std::pow(std::sin(t * kPi), 0.8f) * (across - bend > 0.f ? 1.f : 0.85f);
        float d = std::abs(across - bend) - width;
        return std::max(d, std::max(0.16f * _len - along * _len, along * _len - _len));
    };
    const glm::vec2 mn = glm::min(tip, root) - half * 1.3f, mx = glm::max(tip, root) + half * 1.3f;
    float ink = std::max(1.5f, _len * 0.03f);
    Rgba inkColour = kInk;
    if (_halo.a > 0.f) {
        // A white vane vanishes against white clouds and snow: a warm glow and a firmer outline keep its shape.
        const float glow = _len * 0.15f;
        // The halo is the vane grown by glow, at full _halo alpha up to the vane's edge and fading
        // to zero glow pixels out. It has to be painted before the vane.
        _c.Shape(mn - glow * 2.f, mx + glow * 2.f, [&](glm::vec2 _p) { return vane(_p) - glow; },
                 [&](glm::vec2 _p) { return Rgba(glm::vec3(_halo), _halo.a * std::clamp(1.f - vane(_p) / glow, 0.f, 1.f)); });
        ink *= 1.5f;
        inkColour = Hex("#1f1a26", 0.85f);
    }
    if (_ghost) {
        Outlined(_c, mn, mx, vane, [](glm::vec2) { return Hex("#ffffff", 0.28f); }, ink, Hex("#1f1a26", 0.35f));
        return;
    }
    Outlined(_c, mn, mx, vane, [&](glm::vec2 _p) { return Mix(Hex("#fdfaf2"), _tint.tip, glm::dot(_p - root, dir) / _len); }, ink, inkColour);
    // Loose down at the foot of the vane, then a few barbs swept towards the tip for the grain.
    for (int s = -1; s <= 1; s += 2)
        for (int k = 0; k < 2; ++k) {
            const glm::vec2 from = root + dir * (_len * (0.12f + 0.05f * k));
            _c.Leaf(from, from + side * (s * half * (0.9f - 0.25f * k)) + dir * (_len * 0.1f), std::max(2.f, _len * 0.05f), _tint.down);
        }
    for (int i = 0; i < 4; ++i) {
        const float t = 0.3f + i * 0.15f;
        // Repeats the vane's own bend formula, so each barb starts on the curved centre line. A
        // change to the bend or to the 0.16 quill length has to be made in both places.
        const glm::vec2 on = root + dir * (_len * t) + side * (std::sin((t - 0.16f) / 0.84f * kPi) * half * 0.25f);
        const float reach = half * 0.75f * std::sin((t - 0.16f) / 0.84f * kPi);
        for (int s = -1; s <= 1; s += 2)
            _c.Capsule(on, on + side * (reach * s) + dir * (reach * 0.6f), std::max(0.6f, _len * 0.008f), _tint.barbs);
    }
    // Painted last to cover the inner ends of the barbs, in two pieces so that the shaft thins
    // towards the tip.
    _c.Capsule(root - dir * (_len * 0.02f), root + dir * (_len * 0.55f), std::max(1.f, _len * 0.018f), Hex("#8a7a66"));
    _c.Capsule(root + dir * (_len * 0.55f), tip - dir * (_len * 0.05f), std::max(0.8f, _len * 0.012f), Hex("#8a7a66", 0.8f));
}

}  // namespace artgen
