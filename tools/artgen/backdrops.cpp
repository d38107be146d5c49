/*
 * Paints four-layer scenery backdrops for four styles and writes the JSON manifest that describes
 * a style's layers. DrawBackdropLayer looks up the painter for a style and layer index, runs it on
 * a fresh canvas, then tints the far and mid layers towards a haze colour. Painters share one
 * scheme: a ridge, roof or floor line built from periodic functions, objects placed along it from
 * seeded Rand values, and fills whose order decides what is hidden. The horizontal periods and the
 * second copy drawn by Wrapped let a layer join its own left and right edges. SaveBackdropManifest
 * writes only the description, not the images.
 */
#include "backdrops.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "motifs.hpp"

namespace artgen {

namespace {

// Coordinates are pixels with y growing downwards, so a ridge with a larger value sits lower in
// the picture.
constexpr float kW = kBackdropWidth, kH = kBackdropHeight;
constexpr float kPi = 3.14159265f;

// The position in this table is the layer index: DrawBackdropLayer's painter lists and haze
// amounts follow the same sky, far, mid, near order, so reordering one means reordering all. The
// values after the name are the draw order, the parallax factor and the inStages flag, as the
// manifest writes them.
const BackdropLayer kLayers[kBackdropLayerCount] = {{"sky", -40, 0.f, true}, {"far", -30, 0.1f, true}, {"mid", -20, 0.25f, true},
                                                    {"near", -10, 0.5f, false}};

// A wave that repeats exactly across the layer's width.
float Wave(float _x, int _cycles, float _phase) { return std::sin(2.f * kPi * _cycles * _x / kW + _phase); }
// Noise along x that repeats across the width, `_cells` features per width.
float Bumps(float _x, int _cells, std::uint32_t _seed, int _oct = 3) { return TileFbm({_x * _cells / kW, 0.5f}, _cells, _seed, _oct) - 0.5f; }

// Draws a thing at x and again one width away when it overhangs an edge, so the layer tiles.
template <class F>
void Wrapped(float _x, float _reach, F&& _draw) {
    // The callback gets the shifted x. Anything random must depend on the loop index or the
    // unshifted x, or the two copies would differ and the seam would show. With a reach of 120, a
    // thing at x = 50 is drawn again at kW + 50, so the part cut off at the left edge appears at
    // the right one.
    _draw(_x);
    if (_x < _reach) _draw(_x + kW);
    if (_x > kW - _reach) _draw(_x - kW);
}

// Horizontal distance on the repeating strip.
float WrapDist(float _a, float _b) {
    // The shorter way round the strip wins: for 100 and kW - 50, d is kW - 150 and the result is
    // 150. Distances therefore never exceed kW / 2.
    const float d = std::fmod(std::abs(_a - _b), kW);
    return std::min(d, kW - d);
}

// Area above a ceiling line (cave roofs).
void FillAbove(Canvas& _c, const std::function<float(float)>& _line, const std::function<Rgba(glm::vec2, float)>& _color) {
    // The mirror of FillBelow for roofs. The depth handed to the colour callback grows upwards
    // from the line, into the rock.
    for (int x = 0; x < _c.width(); ++x) {
        const float r = _line(x + 0.5f);
        // Two rows past the truncated line are enough for the soft edge, and a line well above the
        // canvas gives an empty loop. For r = 60.3 the rows run from 0 to 61: row 59 is fully
        // covered, row 60 gets 0.3 and row 61 gets nothing.
        for (int y = 0; y < std::min(_c.height(), static_cast<int>(r) + 2); ++y) {
            const float cover = std::clamp(0.5f + (r - (y + 0.5f)), 0.f, 1.f);
            if (cover > 0.f) _c.Blend(x, y, _color({x + 0.5f, y + 0.5f}, r - (y + 0.5f)), cover);
        }
    }
}

// Soft sky clouds spread over a band.
void SkyClouds(Canvas& _c, std::uint32_t _seed, int _count, float _yMin, float _yMax, float _wMin, float _wMax, Rgba _light, Rgba _shade) {
    for (int i = 0; i < _count; ++i) {
        // Each cloud has its own slot of kW / _count and stays in the middle 40% of it, so clouds
        // spread evenly without looking regular. The offsets 50 and 90 in the Rand calls below
        // keep height and width independent of x while the count stays at 40 or less.
        const float x = (i + 0.3f + 0.4f * Rand(_seed, i)) * kW / _count;
        const float y = _yMin + (_yMax - _yMin) * Rand(_seed, i + 50);
        const float w = _wMin + (_wMax - _wMin) * Rand(_seed, i + 90);
        Wrapped(x, w * 0.7f, [&](float _x) { Cloud(_c, {_x, y}, w, _seed + i, _light, _shade, 2.5f); });
    }
}

// Snowy peaks: a ridge made of sharp summits, rock below and snow caps that reach further down the taller peaks.
struct Peak {
    // The summit position, and how many pixels the flank drops for each pixel of horizontal
    // distance.
    float x, y, slope;
};
// The list must hold at least one peak, because the search starts from its first element.
void Peaks(Canvas& _c, const std::vector<Peak>& _peaks, std::uint32_t _seed, Rgba _rock, Rgba _rockDark, Rgba _snow, Rgba _snowShade, float _cap) {
    // Treats each peak as a cone and returns the highest one at this x, meaning the smallest y,
    // with the peak it belongs to. A summit at 300 with slope 1 gives 400 at 100 pixels away; one
    // at 350 with slope 0.7 gives 378 at 40 pixels away and wins there.
    auto nearest = [&](float _x) {
        const Peak* best = &_peaks[0];
        float by = 1e9f;
        for (const auto& p : _peaks) {
            const float y = p.y + p.slope * WrapDist(_x, p.x);
            if (y < by) by = y, best = &p;
        }
        return std::make_pair(by, best);
    };
    // Roughness moves only the outline. The colouring below calls nearest again without it, so sun
    // side and snow depth follow the clean cone shape.
    auto ridge = [&](float _x) { return nearest(_x).first + 10.f * Bumps(_x, 96, _seed, 2) + 22.f * Bumps(_x, 24, _seed + 3); };
    _c.FillBelow(ridge, [&](glm::vec2 _p, float _depth) {
        const auto [py, peak] = nearest(_p.x);
        float dx = _p.x - peak->x;
        // The signed offset is folded into half a width either way, so a flank that crosses the
        // layer's edge keeps its light and dark sides. WrapDist cannot serve here because it drops
        // the sign.
        if (dx > kW / 2) dx -= kW;
        if (dx < -kW / 2) dx += kW;
        // The switch between the two faces happens within one pixel either side of the summit: 0
        // at dx = -1, 0.5 at the summit, 1 at dx = 1.
        const float shaded = std::clamp(dx * 0.5f + 0.5f, 0.f, 1.f);  // the face turned from the sun
        // The factor on x and the cell count must stay the same number, here 48, for the noise to
        // meet itself at the layer's edges. The same holds for the other TileFbm calls.
        const float n = TileFbm({_p.x / kW * 48.f, 0.5f}, 48, _seed + 9, 3);
        // py is the cone height in this column, not the summit's, so snow also thins down each
        // flank. A height of 400 gives 1, 550 gives 0.5, and from 700 downwards there is none.
        const float rise = std::max(0.f, 700.f - py) / 300.f;  // taller summits carry more snow
        const float snowLine = _cap * rise * (0.75f + 0.5f * n) + 10.f * std::abs(Wave(_p.x, 37, 0.5f)) * rise;
        Rgba rock = Mix(_rock, _rockDark, _depth / 420.f + shaded * 0.3f);
        rock = Mix(rock, _rockDark, (TileFbm({_p.x / kW * 32.f, _p.y / 50.f}, 32, _seed + 5, 2) - 0.5f) * 0.5f);
        const Rgba snow = Mix(_snow, _snowShade, shaded);
        // Blends from snow to rock over the last 3 pixels above the snow line. Where rise is 0 the
        // line is 0 too, and only rock remains.
        return Mix(rock, snow, std::clamp((snowLine - _depth) / 3.f, 0.f, 1.f));
    });
}

// ---- hills -------------------------------------------------------------------------------------------------

Canvas HillsSky() {
    Canvas c(kBackdropWidth, kBackdropHeight);
    SkyGradient(c, Hex("#86c3ee"), Hex("#fdf0d5"), 860.f, 0.9f);
    Sun(c, {1460, 250}, 62.f, Hex("#fff8dc"), Hex("#ffe7a3", 0.8f));
    SkyClouds(c, 301, 6, 130.f, 430.f, 240.f, 430.f, Hex("#ffffff"), Hex("#e4eef8"));
    return c;
}

Canvas HillsFar() {
    Canvas c(kBackdropWidth, kBackdropHeight);
    // The cycle and cell counts are whole numbers, which makes ridge(x) equal ridge(x + kW).
    // Objects drawn twice by Wrapped rely on that to stand at the same height.
    auto ridge = [](float _x) { return 640.f + 42.f * Wave(_x, 2, 1.f) + 22.f * Wave(_x, 5, 2.f) + 50.f * Bumps(_x, 8, 311); };
    c.FillBelow(ridge, [](glm::vec2 _p, float _d) { return Mix(Hex("#c2e0c9"), Hex("#a3cbb0"), _d / 260.f + 0.15f * Noise(_p * 0.01f, 7)); });
    for (int i = 0; i < 38; ++i) {
        const float x = (i + Rand(313, i)) * kW / 38.f;
        // Height is fixed before wrapping, so both copies share it. The reach of 20 exceeds the
        // widest ellipse radius, 9 + 6 = 15.
        const float y = ridge(x) + 6.f + 14.f * Rand(313, i + 99);
        Wrapped(x, 20.f, [&](float _x) { c.Ellipse({_x, y - 7.f}, {9.f + 6.f * Rand(313, i + 7), 10.f}, Hex("#93bfa0")); });
    }
    return c;
}

Canvas HillsMid() {
    Canvas c(kBackdropWidth, kBackdropHeight);
    auto ridge = [](float _x) { return 790.f + 55.f * Wave(_x, 3, 0.3f) + 22.f * Wave(_x, 7, 1.1f) + 30.f * Bumps(_x, 12, 321); };
    // Trees come before the hill fill: their feet lie 24 pixels under the ridge, and the fill then
    // covers them so that they appear to grow out of the slope.
    for (int i = 0; i < 9; ++i) {
        const float x = (i + 0.2f + 0.6f * Rand(323, i)) * kW / 9.f;
        const float h = 110.f + 60.f * Rand(323, i + 20);
        Wrapped(x, 120.f, [&](float _x) {
            RoundTree(c, {_x, ridge(_x) + 24.f}, h, h * 0.85f, 323 + i, Hex("#7fc466"), Hex("#5ea54f"), Hex("#8a6547"));
        });
    }
    c.FillBelow(ridge, [](glm::vec2 _p, float _d) {
        const float n = TileFbm({_p.x / kW * 16.f, _p.y / 60.f}, 16, 327, 3);
        return Mix(Mix(Hex("#9bd37c"), Hex("#74b95d"), _d / 220.f), Hex("#86c76a"), (n - 0.5f) * 0.8f);
    });
    // Hedgerows that follow the folds of the land.
    for (int i = 0; i < 2; ++i)
        for (float x = 0; x < kW; x += 7.f) {
            // The two rows follow the ridge at 70 and 160 pixels below it. Each sways with its own
            // whole number of cycles, 2 and 3, so it still meets at the edges.
            const float y = ridge(x) + 70.f + i * 90.f + 18.f * Wave(x, 2 + i, i * 1.7f);
            if (y < kH) c.Circle({x, y}, 4.f + 3.f * Noise({x * 0.05f, static_cast<float>(i)}, 329), Hex("#6aae57", 0.55f));
        }
    return c;
}

Canvas HillsNear() {
    Canvas c(kBackdropWidth, kBackdropHeight);
    auto ridge = [](float _x) { return 955.f + 18.f * Wave(_x, 4, 0.7f) + 20.f * Bumps(_x, 20, 331); };
    // Rocks are sunk 14 pixels below the ridge and painted before the ground, which hides their
    // undersides. Grass and flowers come after the fill because they must show in front of it.
    for (int i = 0; i < 3; ++i) {
        const float x = (i + 0.5f) * kW / 3.f + 120.f * Rand(333, i);
        const float w = 150.f + 60.f * Rand(333, i + 5), h = 80.f + 30.f * Rand(333, i + 9);
        Wrapped(x, 110.f, [&](float _x) { Rock(c, {_x, ridge(_x) + 14.f}, w, h, 333 + i, Hex("#d3c3a8"), Hex("#8f7b62")); });
    }
    c.FillBelow(ridge, [](glm::vec2 _p, float _d) { return Mix(Hex("#7cc95a"), Hex("#4f9a3c"), _d / 110.f + 0.2f * Noise(_p * 0.04f, 335)); });
    for (float x = 10.f; x < kW; x += 34.f) {
        // The truncated x serves as the random index. With steps of 34 no two tufts share one.
        const float h = 30.f + 26.f * Rand(337, static_cast<int>(x));
        Wrapped(x, 30.f, [&](float _x) { GrassTuft(c, {_x, ridge(_x) + 6.f}, h, 337 + static_cast<int>(x), Hex("#8fd66a"), Hex("#4f9a3c")); });
    }
    const Rgba petals[3] = {Hex("#f3e37a"), Hex("#fffaf0"), Hex("#f4a6b8")};
    for (int i = 0; i < 46; ++i) {
        const float x = Rand(339, i) * kW;
        const float y = ridge(x) + 4.f + 60.f * Rand(339, i + 100);
        Wrapped(x, 12.f, [&](float _x) { Flower(c, {_x, y}, 7.f + 3.f * Rand(339, i + 200), petals[i % 3], Hex("#f0a23c")); });
    }
    return c;
}

// ---- mountains ---------------------------------------------------------------------------------------------

Canvas MountainsSky() {
    Canvas c(kBackdropWidth, kBackdropHeight);
    SkyGradient(c, Hex("#5d9fdc"), Hex("#e8f2fb"), 780.f, 0.8f);
    Sun(c, {1500, 190}, 52.f, Hex("#fffdf0"), Hex("#fff3cf", 0.7f));
    SkyClouds(c, 401, 3, 150.f, 300.f, 260.f, 380.f, Hex("#ffffff", 0.85f), Hex("#dfe9f4", 0.85f));
    return c;
}

// Puts one summit in the middle 60% of each slot, so neighbours stay at least 0.4 of a slot apart.
// The offsets 30 and 60 keep position, height and slope on separate random values for up to 30
// peaks.
std::vector<Peak> PeakRow(std::uint32_t _seed, int _count, float _yMin, float _yMax, float _slopeMin, float _slopeMax) {
    std::vector<Peak> peaks;
    for (int i = 0; i < _count; ++i)
        peaks.push_back({(i + 0.2f + 0.6f * Rand(_seed, i)) * kW / _count, _yMin + (_yMax - _yMin) * Rand(_seed, i + 30),
                         _slopeMin + (_slopeMax - _slopeMin) * Rand(_seed, i + 60)});
    return peaks;
}

Canvas MountainsFar() {
    Canvas c(kBackdropWidth, kBackdropHeight);
    Peaks(c, PeakRow(411, 6, 300.f, 470.f, 0.7f, 1.0f), 411, Hex("#b9c4da"), Hex("#9ea9c4"), Hex("#f6f9fc"), Hex("#d9e2ef"), 80.f);
    return c;
}

Canvas MountainsMid() {
    Canvas c(kBackdropWidth, kBackdropHeight);
    // Summits from 520 to 640 give a rise of 0.6 down to 0.2. With a cap of 60 and n at 0.5, that
    // is 36 down to 12 pixels of snow before the wave term is added.
    Peaks(c, PeakRow(421, 5, 520.f, 640.f, 0.85f, 1.2f), 421, Hex("#8a8f9c"), Hex("#5d6270"), Hex("#eef3f7"), Hex("#b9c7d3"), 60.f);
    auto ground = [](float _x) { return 880.f + 20.f * Wave(_x, 5, 0.4f) + 16.f * Bumps(_x, 30, 423); };
    // A pine every 26 pixels forms a closed belt. The ground fill afterwards hides the lowest 10
    // pixels of each.
    for (float x = 0.f; x < kW; x += 26.f) {
        const float h = 120.f + 70.f * Rand(425, static_cast<int>(x));
        Wrapped(x, 40.f, [&](float _x) { Pine(c, {_x, ground(_x) + 10.f}, h, Hex("#4f716b"), Hex("#36514e"), Hex("#e6eef4", 0.9f)); });
    }
    c.FillBelow(ground, [](glm::vec2, float _d) { return Mix(Hex("#4a6864"), Hex("#36514e"), _d / 160.f); });
    return c;
}

Canvas MountainsNear() {
    Canvas c(kBackdropWidth, kBackdropHeight);
    auto ridge = [](float _x) { return 960.f + 22.f * Wave(_x, 3, 2.1f) + 18.f * Bumps(_x, 18, 431); };
    for (int i = 0; i < 4; ++i) {
        const float x = (i + 0.3f + 0.4f * Rand(433, i)) * kW / 4.f;
        const float h = 190.f + 70.f * Rand(433, i + 4);
        Wrapped(x, 60.f, [&](float _x) { Pine(c, {_x, ridge(_x) + 12.f}, h, Hex("#3f6b60"), Hex("#2c4b45"), Hex("#f4f8fb")); });
    }
    for (int i = 0; i < 4; ++i) {
        const float x = (i + 0.75f) * kW / 4.f + 60.f * Rand(435, i);
        const float w = 130.f + 70.f * Rand(435, i + 8), h = 70.f + 40.f * Rand(435, i + 16);
        Wrapped(x, w, [&](float _x) {
            const glm::vec2 base{_x, ridge(_x) + 16.f};
            Rock(c, base, w, h, 435 + i, Hex("#a3a8b5"), Hex("#5d6270"));
        });
    }
    // The drift is filled after pines and rocks so that both look buried in it.
    c.FillBelow(ridge, [](glm::vec2 _p, float _d) { return Mix(Hex("#f4f8fb"), Hex("#b9c7d3"), _d / 120.f + 0.15f * Noise(_p * 0.03f, 437)); });
    // Blue shadow along the top of the drifts gives them thickness.
    c.FillBelow([&](float _x) { return ridge(_x) + 10.f + 6.f * Wave(_x, 13, 0.2f); },
                [](glm::vec2, float _d) { return Hex("#9fb4c8", 0.35f * std::max(0.f, 1.f - _d / 22.f)); });
    return c;
}

// ---- forest ------------------------------------------------------------------------------------------------

Canvas ForestSky() {
    Canvas c(kBackdropWidth, kBackdropHeight);
    SkyGradient(c, Hex("#a4d8c4"), Hex("#fde9bf"), 900.f, 1.1f);
    c.Glow({1120, 430}, 700.f, Hex("#fff1c4", 0.8f), 1.6f);
    // Shafts of light slanting down from the gap in the canopy.
    for (int i = 0; i < 6; ++i) {
        const float x = 700.f + i * 150.f + 60.f * Rand(501, i), w = 50.f + 60.f * Rand(501, i + 10);
        // The beam leans 520 pixels to the left on its way down and widens 2.2 times: a width of
        // 80 at the top becomes 176 at the bottom.
        const std::vector<glm::vec2> beam = {{x, -20.f}, {x + w, -20.f}, {x + w * 2.2f - 520.f, kH + 20.f}, {x - 520.f, kH + 20.f}};
        // Dividing the distance by 40 stretches the edge into a wide soft ramp, and the box leaves
        // about 100 pixels of extra room for it on the left. The alpha falls from 0.16 at the top
        // to 0 at the bottom.
        c.Shape({x - 620.f, -20.f}, {x + w * 2.2f + 40.f, kH + 20.f}, [&](glm::vec2 _p) { return PolygonSdf(beam, _p) / 40.f; },
                [&](glm::vec2 _p) { return Hex("#fffbe6", 0.16f * (1.f - _p.y / kH)); });
    }
    return c;
}

void ForestTrees(Canvas& _c, std::uint32_t _seed, int _count, float _wMin, float _wMax, float _ground, Rgba _trunk, Rgba _leaf, Rgba _leafDark) {
    for (int i = 0; i < _count; ++i) {
        const float x = (i + 0.25f + 0.5f * Rand(_seed, i)) * kW / _count;
        const float w = _wMin + (_wMax - _wMin) * Rand(_seed, i + 20);
        Wrapped(x, w * 3.f, [&](float _x) {
            // A tall trunk, flared at the roots, vanishing into the canopy above the frame.
            _c.Polygon({{_x - w * 0.5f, -10.f}, {_x + w * 0.5f, -10.f}, {_x + w * 0.55f, _ground - w * 0.8f}, {_x + w * 1.1f, _ground + 20.f},
                        {_x - w * 1.1f, _ground + 20.f}, {_x - w * 0.55f, _ground - w * 0.8f}},
                       _trunk);
            // A half-transparent lighter strip along the left side of the trunk, which gives it
            // roundness.
            _c.Polygon({{_x - w * 0.5f, -10.f}, {_x - w * 0.22f, -10.f}, {_x - w * 0.28f, _ground - w * 0.8f}, {_x - w * 0.55f, _ground - w * 0.8f}},
                       Rgba(glm::vec3(Mix(_trunk, Hex("#ffffff"), 0.18f)), 0.5f));
            _c.Capsule({_x + w * 0.2f, _ground * 0.35f}, {_x + w * 2.2f, _ground * 0.2f}, w * 0.14f, _trunk);
            // All dark leaf circles go down before any light one. In a single pass, a later dark
            // circle would cover the highlights of its neighbours. Both passes use the same
            // indices, so each light circle sits up and to the left inside its dark one.
            for (int pass = 0; pass < 2; ++pass)
                for (int k = 0; k < 7; ++k) {
                    // One value drives both offset and size: 0 puts a circle 3w to the left with
                    // radius 1.1w, 1 puts it 3w to the right with radius 2.1w. The index ranges
                    // starting at 300 and 400 stay apart for up to 10 trees.
                    const float a = Rand(_seed, i * 10 + k + 300);
                    const glm::vec2 at(_x + (a - 0.5f) * w * 6.f, 30.f + 150.f * Rand(_seed, i * 10 + k + 400));
                    const float r = w * (1.1f + a);
                    if (pass == 0) _c.Circle(at, r, _leafDark);
                    else _c.Circle(at - glm::vec2(r * 0.18f, r * 0.22f), r * 0.72f, _leaf);
                }
        });
    }
}

Canvas ForestFar() {
    Canvas c(kBackdropWidth, kBackdropHeight);
    ForestTrees(c, 511, 9, 26.f, 44.f, 820.f, Hex("#b3d4bd"), Hex("#b9dcc3"), Hex("#a9cfb3"));
    c.FillBelow([](float _x) { return 815.f + 14.f * Wave(_x, 4, 0.3f) + 12.f * Bumps(_x, 20, 513); },
                [](glm::vec2, float _d) { return Mix(Hex("#aed2b8"), Hex("#9cc7a8"), _d / 200.f); });
    return c;
}

Canvas ForestMid() {
    Canvas c(kBackdropWidth, kBackdropHeight);
    ForestTrees(c, 521, 5, 55.f, 90.f, 880.f, Hex("#7a6453"), Hex("#78b083"), Hex("#5a8f66"));
    auto ground = [](float _x) { return 880.f + 20.f * Wave(_x, 3, 1.3f) + 16.f * Bumps(_x, 24, 523); };
    // Bushes are full circles centred 4 pixels below the ground line; the fill that follows leaves
    // only their tops visible.
    for (float x = 0.f; x < kW; x += 70.f) {
        const float r = 40.f + 30.f * Rand(525, static_cast<int>(x));
        Wrapped(x, r, [&](float _x) { c.Circle({_x, ground(_x) + 4.f}, r, Hex("#5a9467")); });
    }
    c.FillBelow(ground, [](glm::vec2 _p, float _d) { return Mix(Hex("#5f9a6b"), Hex("#467a55"), _d / 180.f + 0.15f * Noise(_p * 0.03f, 527)); });
    return c;
}

Canvas ForestNear() {
    Canvas c(kBackdropWidth, kBackdropHeight);
    auto ground = [](float _x) { return 975.f + 16.f * Wave(_x, 5, 0.9f) + 16.f * Bumps(_x, 20, 531); };
    // Each clump has five ferns fanned around one base. The lean runs in steps of 0.42 from -0.84
    // to 0.84 plus a little jitter, and the greens alternate.
    for (int i = 0; i < 14; ++i) {
        const float x = (i + Rand(533, i)) * kW / 14.f;
        Wrapped(x, 170.f, [&](float _x) {
            const glm::vec2 base{_x, ground(_x) + 8.f};
            for (int f = 0; f < 5; ++f)
                Fern(c, base, 120.f + 70.f * Rand(533, i * 7 + f), (f - 2) * 0.42f + 0.1f * Rand(533, i + f + 50), 533 + i * 7 + f,
                     f % 2 ? Hex("#5fae6e") : Hex("#4a9a5c"));
        });
    }
    // Mushrooms, with every measure scaled by s around the foot. At the largest scale, 1.3, the
    // cap reaches 36.4 pixels to each side, within the wrap reach of 40.
    for (int i = 0; i < 6; ++i) {
        const float x = (i + 0.5f) * kW / 6.f + 80.f * Rand(535, i);
        Wrapped(x, 40.f, [&](float _x) {
            const glm::vec2 base{_x, ground(_x) + 6.f};
            const float s = 0.8f + 0.5f * Rand(535, i + 9);
            c.RoundRect(base + glm::vec2(-7, -42) * s, base + glm::vec2(7, 0) * s, 6.f * s, Hex("#f6ead6"));
            c.Shape(base + glm::vec2(-30, -70) * s, base + glm::vec2(30, -34) * s,
                    [&](glm::vec2 _p) {
                        const glm::vec2 q = (_p - (base + glm::vec2(0, -40) * s)) / (glm::vec2(28, 30) * s);
                        // Cuts an ellipse with the horizontal line through its centre, keeping the
                        // upper half as the cap. The top, q = (0, -1), gives 0 and lies on the
                        // edge; q = (0, 0.5) gives 0.5 and lies outside. Multiplying by 28 * s
                        // brings the result back to roughly pixels.
                        return std::max(glm::length(q) - 1.f, q.y) * 28.f * s;
                    },
                    [&](glm::vec2 _p) { return Mix(Hex("#e6a2c8"), Hex("#c274a0"), (_p.y - (base.y - 70.f * s)) / (36.f * s)); });
            // The three spots land at (-14, -55), (-1, -47) and (12, -55) before scaling.
            for (int d = 0; d < 3; ++d) c.Circle(base + glm::vec2(-14.f + d * 13.f, -55.f + (d % 2) * 8.f) * s, 3.5f * s, Hex("#fff6fb"));
        });
    }
    c.FillBelow(ground, [](glm::vec2 _p, float _d) { return Mix(Hex("#3c7d4e"), Hex("#2c6240"), _d / 90.f + 0.2f * Noise(_p * 0.05f, 537)); });
    for (float x = 8.f; x < kW; x += 45.f)
        Wrapped(x, 30.f, [&](float _x) {
            // Taken from the outer x, not the shifted _x, so a tuft and its wrapped copy have the
            // same height and seed.
            const int k = static_cast<int>(x);
            GrassTuft(c, {_x, ground(_x) + 6.f}, 26.f + 18.f * Rand(539, k), 539 + k, Hex("#5fae6e"), Hex("#3c7d4e"), 5);
        });
    for (int i = 0; i < 30; ++i) {
        const float x = Rand(541, i) * kW, y = ground(x) + 10.f + 50.f * Rand(541, i + 60);
        Wrapped(x, 10.f, [&](float _x) { Flower(c, {_x, y}, 6.f, Hex("#e6a2c8"), Hex("#fff1c4")); });
    }
    return c;
}

// ---- caves -------------------------------------------------------------------------------------------------

Canvas CavesSky() {
    Canvas c(kBackdropWidth, kBackdropHeight);
    SkyGradient(c, Hex("#17142a"), Hex("#3b2f5e"), kH, 1.2f);
    c.Glow({960, 640}, 760.f, Hex("#7d5bc2", 0.45f), 1.8f);
    c.Glow({1500, 820}, 380.f, Hex("#7df0e0", 0.16f), 1.6f);
    c.Glow({380, 760}, 360.f, Hex("#b48cf0", 0.18f), 1.6f);
    for (int i = 0; i < 140; ++i) {
        const glm::vec2 p(Rand(601, i) * kW, 80.f + Rand(601, i + 200) * (kH - 160.f));
        // Every third speck is lilac, the rest are teal.
        const Rgba col = i % 3 ? Hex("#7df0e0") : Hex("#d7c2ff");
        Wrapped(p.x, 12.f, [&](float _x) {
            c.Glow({_x, p.y}, 6.f + 8.f * Rand(601, i + 400), Rgba(glm::vec3(col), 0.7f), 1.5f);
            c.Circle({_x, p.y}, 1.3f, Rgba(glm::vec3(col), 0.9f));
        });
    }
    return c;
}

Canvas CavesFar() {
    Canvas c(kBackdropWidth, kBackdropHeight);
    const Rgba rock = Hex("#3a3358"), rim = Hex("#5a4d86");
    auto roof = [](float _x) { return 60.f + 25.f * Wave(_x, 4, 0.2f) + 30.f * Bumps(_x, 24, 611); };
    auto floor = [](float _x) { return 900.f + 20.f * Wave(_x, 3, 1.f) + 24.f * Bumps(_x, 24, 613); };
    // Spikes are painted before roof and floor. Their bases sit 4 pixels inside the rock, so the
    // fills cover the joints.
    for (int i = 0; i < 26; ++i) {
        const float x = (i + Rand(615, i)) * kW / 26.f;
        const float len = 110.f + 260.f * Rand(615, i + 40), w = 50.f + 70.f * Rand(615, i + 80);
        Wrapped(x, w, [&](float _x) { Spike(c, {_x, roof(_x) - 4.f}, len, w, false, rock, rim); });
    }
    for (int i = 0; i < 16; ++i) {
        const float x = (i + Rand(617, i)) * kW / 16.f;
        const float len = 70.f + 170.f * Rand(617, i + 40), w = 60.f + 60.f * Rand(617, i + 80);
        Wrapped(x, w, [&](float _x) { Spike(c, {_x, floor(_x) + 4.f}, len, w, true, rock, rim); });
    }
    FillAbove(c, roof, [&](glm::vec2, float) { return rock; });
    c.FillBelow(floor, [&](glm::vec2, float _d) { return Mix(rock, Hex("#2f2a48"), _d / 180.f); });
    return c;
}

Canvas CavesMid() {
    Canvas c(kBackdropWidth, kBackdropHeight);
    const Rgba rock = Hex("#2a2540"), rim = Hex("#6d55a8");
    auto roof = [](float _x) { return 30.f + 30.f * Wave(_x, 3, 2.2f) + 30.f * Bumps(_x, 16, 621); };
    auto floor = [](float _x) { return 935.f + 26.f * Wave(_x, 2, 0.6f) + 20.f * Bumps(_x, 16, 623); };
    for (int i = 0; i < 11; ++i) {
        const float x = (i + Rand(625, i)) * kW / 11.f;
        const float len = 200.f + 300.f * Rand(625, i + 40), w = 110.f + 90.f * Rand(625, i + 80);
        Wrapped(x, w, [&](float _x) { Spike(c, {_x, roof(_x) - 4.f}, len, w, false, rock, rim); });
    }
    for (int i = 0; i < 7; ++i) {
        const float x = (i + Rand(627, i)) * kW / 7.f;
        const float len = 120.f + 160.f * Rand(627, i + 40), w = 110.f + 80.f * Rand(627, i + 80);
        Wrapped(x, w, [&](float _x) { Spike(c, {_x, floor(_x) + 4.f}, len, w, true, rock, rim); });
    }
    // A lit rim along the roof edge: 0.6 of the rim colour at the line, 0.3 at 3 pixels deep and
    // plain rock from 6 pixels on. The floor fill below does the same over 8 pixels, starting from
    // the full rim colour.
    FillAbove(c, roof, [&](glm::vec2, float _d) { return Mix(rock, rim, std::max(0.f, 1.f - _d / 6.f) * 0.6f); });
    c.FillBelow(floor, [&](glm::vec2, float _d) { return Mix(rim, rock, _d / 8.f); });
    return c;
}

Canvas CavesNear() {
    Canvas c(kBackdropWidth, kBackdropHeight);
    auto floor = [](float _x) { return 985.f + 16.f * Wave(_x, 4, 0.4f) + 18.f * Bumps(_x, 20, 631); };
    for (int i = 0; i < 5; ++i) {
        const float x = (i + 0.2f + 0.6f * Rand(633, i)) * kW / 5.f;
        const float w = 140.f + 50.f * Rand(633, i + 3), h = 70.f + 30.f * Rand(633, i + 7);
        Wrapped(x, 80.f, [&](float _x) { Rock(c, {_x + 60.f, floor(_x) + 14.f}, w, h, 633 + i, Hex("#5a5378"), Hex("#2f2a44")); });
    }
    for (int i = 0; i < 6; ++i) {
        const float x = (i + 0.5f) * kW / 6.f + 70.f * Rand(635, i);
        const Rgba col = i % 2 ? Hex("#7df0e0") : Hex("#b48cf0");
        Wrapped(x, 90.f, [&](float _x) {
            const glm::vec2 base{_x, floor(_x) + 12.f};
            const int n = 3 + static_cast<int>(Rand(635, i + 10) * 3.f);
            for (int k = 0; k < n; ++k) {
                // Spreads the crystals evenly from -0.5 to 0.5. Five of them get -0.5, -0.25, 0,
                // 0.25 and 0.5.
                const float t = n > 1 ? static_cast<float>(k) / (n - 1) - 0.5f : 0.f;
                // The middle crystal starts from 150 pixels and the outermost from 90, each then
                // scaled by 0.7 to 1.2. The same t also shifts and tilts them outwards, so the
                // cluster fans open.
                const float h = (150.f - std::abs(t) * 120.f) * (0.7f + 0.5f * Rand(635, i * 9 + k));
                Crystal(c, base + glm::vec2(t * 70.f, 0), h, h * 0.32f, t * 0.9f, col);
            }
        });
    }
    c.FillBelow(floor, [](glm::vec2 _p, float _d) { return Mix(Hex("#4a4463"), Hex("#231f35"), _d / 70.f + 0.15f * Noise(_p * 0.05f, 637)); });
    return c;
}

}  // namespace

// Points at static data with kBackdropLayerCount entries; the caller must not free it.
const BackdropLayer* BackdropLayers() { return kLayers; }

// An unknown style or a layer index out of range is no error here: the caller gets an unpainted
// canvas of the usual size.
Canvas DrawBackdropLayer(const std::string& _style, int _layer) {
    using Painter = Canvas (*)();
    struct Set {
        const char* style;
        Painter layers[kBackdropLayerCount];
    };
    static const Set kSets[] = {{"hills", {HillsSky, HillsFar, HillsMid, HillsNear}},
                                {"mountains", {MountainsSky, MountainsFar, MountainsMid, MountainsNear}},
                                {"forest", {ForestSky, ForestFar, ForestMid, ForestNear}},
                                {"caves", {CavesSky, CavesFar, CavesMid, CavesNear}}};
    // Air between the viewer and the far layers: tinting them towards the horizon keeps the stage's pieces, drawn
    // at full strength, easy to read against the backdrop.
    struct Haze {
        const char* style;
        Rgba colour;
    };
    // Matched to the painters by style name. A style added to kSets without an entry here would
    // simply be drawn without haze.
    static const Haze kHaze[] = {{"hills", Hex("#e8f0e6")}, {"mountains", Hex("#dde8f3")}, {"forest", Hex("#eef0d8")}, {"caves", Hex("#4a3f70")}};
    // Sky and near layers stay untinted; a zero also skips the pixel loop.
    const float amount[kBackdropLayerCount] = {0.f, 0.12f, 0.2f, 0.f};
    for (const auto& s : kSets) {
        if (_style != s.style || _layer < 0 || _layer >= kBackdropLayerCount) continue;
        Canvas c = s.layers[_layer]();
        for (const auto& h : kHaze)
            if (_style == h.style && amount[_layer] > 0.f)
                for (int y = 0; y < c.height(); ++y)
                    for (int x = 0; x < c.width(); ++x) {
                        // Only the colour is mixed. Empty pixels are skipped and alpha is kept, so
                        // the layer's outline and soft edges stay as painted.
                        const Rgba p = c.Get(x, y);
                        if (p.a > 0.f) c.Set(x, y, Rgba(glm::vec3(Mix(p, h.colour, amount[_layer])), p.a));
                    }
        return c;
    }
    return Canvas(kBackdropWidth, kBackdropHeight);
}

// The sprite names follow the pattern bg_<style>_<layer>.png, for example bg_hills_far.png, so
// whoever saves the images must use the same names.
bool SaveBackdropManifest(const std::string& _dir, const std::string& _style) {
    nlohmann::ordered_json layers = nlohmann::ordered_json::array();
    for (const auto& l : kLayers)
        layers.push_back({{"name", l.name},
                          {"sprite", "sprites/bg_" + _style + "_" + l.name + ".png"},
                          {"size", {kBackdropWidth, kBackdropHeight}},
                          {"pivot", {0.5, 0.5}},
                          {"order", l.order},
                          {"parallax", l.parallax},
                          {"tilesHorizontally", true},
                          {"inStages", l.inStages}});
    // The ordered JSON type keeps the keys in the order written here, where the plain one would
    // sort them.
    const nlohmann::ordered_json doc = {{"style", _style}, {"pixelsPerUnit", 100}, {"layers", layers}};
    // Opening the stream does not create directories, so _dir must already exist; if it does not,
    // the function returns false.
    std::ofstream out(_dir + "/bg_" + _style + ".json");
    out << doc.dump(1) << '\n';
    return static_cast<bool>(out);
}

}  // namespace artgen
