#include "map_art.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "motifs.hpp"
#include "ui_style.hpp"

namespace artgen {

namespace {

constexpr float kPi = 3.14159265f;
// Story stages and markers on the map, by zone: the hills hold the tutorial, world 1, the first interlude and
// world 3; the mountains the second interlude and worlds 5 and 6; the forest the third and worlds 8 and 9; the
// caves the rest. The rocks lie between the mountains and the forest.
constexpr int kPointsBelowRocks = 24, kPointsAboveRocks = 32;
constexpr int kZoneEnds[3] = {11, 24, 39};  // first point index of the next zone

struct Row {
    float y, left, right;
};
// The road winds in rows joined by half circles: long lazy rows below the rocks, tighter ones above, so both halves
// hold their points with room between them.
constexpr Row kRows[] = {{230, 560, 1400},  {640, 480, 1460},  {1060, 460, 1480}, {1480, 480, 1460}, {1900, 520, 1420}, {2320, 520, 1420},
                         {2880, 400, 1540}, {3140, 360, 1560}, {3400, 360, 1560}, {3660, 360, 1560}, {3920, 380, 1540}, {4160, 480, 1440}};

constexpr int kTurnSteps = 60;  // samples per half circle (the row's own ends not counted)

// The road's centre line; `_rowEnds` gets the index of the last sample of every row.
std::vector<glm::vec2> BuildPath(std::vector<std::size_t>& _rowEnds) {
    std::vector<glm::vec2> pts;
    float dir = 1.f;
    const int rows = static_cast<int>(std::size(kRows));
    for (int j = 0; j < rows; ++j) {
        const Row& r = kRows[j];
        const float a = dir > 0 ? r.left : r.right, b = dir > 0 ? r.right : r.left;
        const int n = static_cast<int>(std::abs(b - a) / 4.f);
        for (int i = 0; i <= n; ++i) {
            const float x = a + (b - a) * i / n;
            // A gentle wave that dies out at both ends so the row meets its half circles smoothly.
            const float fade = std::sin(kPi * static_cast<float>(i) / n);
            pts.push_back({x, r.y + 18.f * fade * fade * std::sin(x / 150.f + j)});
        }
        _rowEnds.push_back(pts.size() - 1);
        if (j + 1 < rows) {
            const float rad = (kRows[j + 1].y - r.y) * 0.5f;
            for (int i = 1; i < kTurnSteps; ++i) {
                const float t = static_cast<float>(i) / kTurnSteps * kPi;
                pts.push_back({b + dir * rad * std::sin(t), r.y + rad - rad * std::cos(t)});
            }
        }
        dir = -dir;
    }
    return pts;
}

// Walks the path from `_from` placing `_n` points a straight-line distance `_step` apart; returns the index reached.
std::size_t Walk(const std::vector<glm::vec2>& _path, std::size_t _from, float _step, int _n, std::vector<glm::vec2>* _out) {
    glm::vec2 last = _path[_from];
    if (_out) _out->push_back(last);
    int placed = 1;
    std::size_t i = _from;
    while (placed < _n && i + 1 < _path.size()) {
        ++i;
        if (glm::length(_path[i] - last) < _step) continue;
        last = _path[i];
        if (_out) _out->push_back(last);
        ++placed;
    }
    return placed < _n ? _path.size() : i;
}

// Places `_n` points from sample `_from` as far apart as they go while the last stays at or before sample `_to`.
void Spread(const std::vector<glm::vec2>& _path, std::size_t _from, std::size_t _to, int _n, std::vector<glm::vec2>& _out) {
    float lo = 50.f, hi = 1000.f;
    for (int k = 0; k < 40; ++k) {
        const float s = (lo + hi) * 0.5f;
        (Walk(_path, _from, s, _n, nullptr) > _to ? hi : lo) = s;
    }
    Walk(_path, _from, lo, _n, &_out);
}

MapLayout BuildLayout() {
    MapLayout m;
    std::vector<std::size_t> rowEnds;
    m.path = BuildPath(rowEnds);
    // Below the rocks: the first six rows; above them: from the seventh row's start to the end of the road.
    constexpr std::size_t kLowerRows = 6;
    Spread(m.path, 0, rowEnds[kLowerRows - 1], kPointsBelowRocks, m.points);
    Spread(m.path, rowEnds[kLowerRows - 1] + kTurnSteps, m.path.size() - 4, kPointsAboveRocks, m.points);
    m.rockY = (m.points[kPointsBelowRocks - 1].y + m.points[kPointsBelowRocks].y) * 0.5f + 20.f;
    for (int z = 0; z < 3; ++z) m.zoneTops[z] = z == 1 ? m.rockY : (m.points[kZoneEnds[z] - 1].y + m.points[kZoneEnds[z]].y) * 0.5f;
    return m;
}

// Ground colours per zone: two tones mixed by large noise patches.
struct Ground {
    Rgba light, dark;
};
const Ground kGrounds[4] = {{Hex("#b9e07e"), Hex("#8fc65e")}, {Hex("#c3d7a0"), Hex("#97b182")}, {Hex("#6aa957"), Hex("#3f7a3f")}, {Hex("#6a5c90"), Hex("#3b3360")}};

// The ragged border above zone `_i` at column `_x`.
float ZoneEdge(const MapLayout& _m, int _i, float _x) { return _m.zoneTops[_i] + (Fbm({_x / 260.f, _i * 3.7f}, 301 + _i, 3) - 0.5f) * 160.f; }

// How far up the zones `_y` lies, as a smooth zone index: 0 in the hills .. 3 in the caves, blended over 120 px.
float ZoneAt(float _y, const float _edges[3]) {
    float z = 0.f;
    for (int i = 0; i < 3; ++i) z += std::clamp((_y - _edges[i]) / 120.f + 0.5f, 0.f, 1.f);
    return z;
}

float ZoneAt(glm::vec2 _p, const MapLayout& _m) {
    const float edges[3] = {ZoneEdge(_m, 0, _p.x), ZoneEdge(_m, 1, _p.x), ZoneEdge(_m, 2, _p.x)};
    return ZoneAt(_p.y, edges);
}

Rgba GroundAt(glm::vec2 _p, const float _edges[3]) {
    const float z = ZoneAt(_p.y, _edges);
    const int lo = std::min(2, static_cast<int>(z));
    const float t = z - lo;
    const float patch = Fbm(_p / 340.f, 17, 4), speck = Noise(_p / 9.f, 23);
    auto tone = [&](int _i) { return Mix(kGrounds[_i].light, kGrounds[_i].dark, std::clamp((patch - 0.35f) * 2.2f, 0.f, 1.f)); };
    Rgba c = Mix(tone(lo), tone(lo + 1), t);
    c = Shade(c, 0.97f + 0.06f * speck);
    // Snow lies on the high mountain patches.
    const float mountain = std::clamp(1.f - std::abs(z - 1.f) * 1.6f, 0.f, 1.f);
    static const Rgba snow = Hex("#f4f7fb");
    if (patch > 0.68f) c = Mix(c, snow, mountain * std::clamp((patch - 0.68f) * 8.f, 0.f, 0.7f));
    // Darker toward the sides so the road in the middle reads first.
    const float side = std::abs(_p.x / kMapWidth - 0.5f) * 2.f;
    return Shade(c, 1.f - 0.12f * std::pow(side, 3.f));
}

// Distance from `_p` to the road's centre line (coarse: every 8th sample of the path).
float RoadDistance(glm::vec2 _p, const MapLayout& _m) {
    float d = 1e9f;
    for (std::size_t i = 8; i < _m.path.size(); i += 8) {
        const glm::vec2 a = _m.path[i - 8], b = _m.path[i];
        const glm::vec2 pa = _p - a, ba = b - a;
        const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
        d = std::min(d, glm::length(pa - ba * h));
    }
    return d;
}

struct Decoration {
    glm::vec2 base;  // map coordinates
    int zone, kind;
    float size;
    std::uint32_t seed;
};

// Half the width and the height of what Decorate draws for `_d` at size 1.
glm::vec2 Reach(const Decoration& _d) {
    switch (_d.zone) {
        case 0: return _d.kind < 45 ? glm::vec2(50, 110) : glm::vec2(30, 35);
        case 1: return _d.kind < 45 ? glm::vec2(40, 120) : _d.kind < 70 ? glm::vec2(95, 150) : glm::vec2(40, 56);
        case 2: return _d.kind < 55 ? glm::vec2(45, 140) : _d.kind < 85 ? glm::vec2(52, 120) : glm::vec2(30, 50);
        default: return _d.kind < 40 ? glm::vec2(40, 70) : _d.kind < 80 ? glm::vec2(45, 90) : glm::vec2(30, 74);
    }
}

std::vector<Decoration> BuildDecorations(const MapLayout& _m) {
    std::vector<Decoration> out;
    const float cell = 130.f;
    int n = 0;
    for (float y = 40.f; y < kMapHeight - 20.f; y += cell)
        for (float x = 20.f; x < kMapWidth - 20.f; x += cell, ++n) {
            const glm::vec2 p(x + Rand(91, n) * cell, y + Rand(92, n) * cell);
            const int zone = std::min(3, static_cast<int>(ZoneAt(p, _m) + 0.5f));
            // The forest and the caves are the densest, their things smaller to fit between the tighter rows.
            const float skip[4] = {0.3f, 0.3f, 0.05f, 0.1f};
            if (Rand(93, n) < skip[zone]) continue;
            const Decoration d{p, zone, static_cast<int>(Rand(94, n) * 100.f), (zone >= 2 ? 0.6f : 0.8f) + 0.45f * Rand(95, n), static_cast<std::uint32_t>(1000 + n)};
            // Clear of the road over the whole width and height the thing stands.
            const glm::vec2 reach = Reach(d) * d.size;
            bool clear = true;
            for (glm::vec2 probe : {glm::vec2(0, 0), glm::vec2(-reach.x, 0), glm::vec2(reach.x, 0), glm::vec2(0, reach.y * 0.5f), glm::vec2(0, reach.y)})
                clear = clear && RoadDistance(p + probe, _m) > 60.f;
            if (!clear) continue;
            // Keep the rock band clear: the rock sprite covers it.
            if (std::abs(p.y - _m.rockY) < 150.f) continue;
            out.push_back(d);
        }
    // Drawn from the top of the map down, so nearer (lower) things overlap farther ones.
    std::stable_sort(out.begin(), out.end(), [](const Decoration& _a, const Decoration& _b) { return _a.base.y > _b.base.y; });
    return out;
}

// A small snow-capped peak standing on `_base`.
void Peak(Canvas& _c, glm::vec2 _base, float _w, float _h) {
    const glm::vec2 top = _base + glm::vec2(_w * 0.06f, -_h);
    const std::vector<glm::vec2> hill = {_base + glm::vec2(-_w * 0.5f, 0), top, _base + glm::vec2(_w * 0.5f, 0)};
    glm::vec2 mn = _base - glm::vec2(_w * 0.5f, _h), mx = _base + glm::vec2(_w * 0.5f, 0);
    Outlined(_c, mn, mx, [&](glm::vec2 _p) { return PolygonSdf(hill, _p); },
             [&](glm::vec2 _p) { return _p.x < top.x ? Hex("#a3a8b5") : Hex("#7d8392"); }, 2.f);
    auto at = [&](float _t, float _side) { return top + (_base + glm::vec2(_side * _w * 0.5f, 0) - top) * _t; };
    const std::vector<glm::vec2> snow = {at(0.34f, -1.f), top, at(0.34f, 1.f), at(0.26f, 0.3f), at(0.36f, 0.f), at(0.24f, -0.4f)};
    _c.Shape(mn, mx, [&](glm::vec2 _p) { return std::max(PolygonSdf(snow, _p), PolygonSdf(hill, _p)); }, Hex("#f4f7fb"));
}

void Decorate(Canvas& _c, const Decoration& _d, glm::vec2 _at) {
    const float s = _d.size;
    const bool mote = _d.zone == 3 && _d.kind >= 80;
    if (!mote) _c.Ellipse(_at + glm::vec2(4, 0), glm::vec2(34, 10) * s, Hex("#1f1a26", 0.16f));
    switch (_d.zone) {
        case 0:
            if (_d.kind < 45) RoundTree(_c, _at, 110.f * s, 96.f * s, _d.seed, Hex("#7cc35a"), Hex("#4f9a3c"), Hex("#8a5a3c"));
            else if (_d.kind < 75) GrassTuft(_c, _at, 34.f * s, _d.seed, Hex("#a5dc6e"), Hex("#5f9e48"));
            else {
                GrassTuft(_c, _at, 24.f * s, _d.seed, Hex("#a5dc6e"), Hex("#5f9e48"), 5);
                Flower(_c, _at + glm::vec2(-10, -20) * s, 6.f * s, Hex("#ffffff"), Hex("#f6c445"));
                Flower(_c, _at + glm::vec2(12, -14) * s, 5.f * s, Hex("#f7a8c4"), Hex("#f6c445"));
            }
            break;
        case 1:
            if (_d.kind < 45) Pine(_c, _at, 120.f * s, Hex("#5d8f6a"), Hex("#3b5e48"), Hex("#f4f7fb", 0.9f));
            else if (_d.kind < 70) Peak(_c, _at, 190.f * s, 150.f * s);
            else Rock(_c, _at, 80.f * s, 56.f * s, _d.seed, Hex("#b8bcc8"), Hex("#6d7280"), 2.f);
            break;
        case 2:
            if (_d.kind < 55) Pine(_c, _at, 140.f * s, Hex("#3f8a4c"), Hex("#255a33"), Hex("#000000", 0.f));
            else if (_d.kind < 85) RoundTree(_c, _at, 120.f * s, 104.f * s, _d.seed, Hex("#4f9a3c"), Hex("#2f6b2a"), Hex("#6b4a32"));
            else Fern(_c, _at, 50.f * s, -0.3f, _d.seed, Hex("#6fbf5a"));
            break;
        default: {
            const Rgba tints[3] = {Hex("#b48cf2"), Hex("#6fe0d0"), Hex("#f29ad2")};
            if (_d.kind < 40) {
                Crystal(_c, _at, 70.f * s, 30.f * s, -0.2f, tints[_d.kind % 3]);
                Crystal(_c, _at + glm::vec2(18, 0) * s, 46.f * s, 22.f * s, 0.35f, tints[(_d.kind + 1) % 3]);
            } else if (_d.kind < 58) {
                Rock(_c, _at, 86.f * s, 60.f * s, _d.seed, Hex("#6d6290"), Hex("#3a3258"), 2.f);
            } else if (_d.kind < 80) {
                Spike(_c, _at, 90.f * s, 34.f * s, true, Hex("#51467a"), Hex("#7a6fa8"));
                Spike(_c, _at + glm::vec2(26, 4) * s, 56.f * s, 24.f * s, true, Hex("#463c6b"), Hex("#7a6fa8"));
            } else {
                // A floating mote of light.
                _c.Glow(_at - glm::vec2(0, 40) * s, 34.f * s, Rgba(glm::vec3(tints[_d.kind % 3]), 0.55f), 2.f);
                _c.Circle(_at - glm::vec2(0, 40) * s, 3.5f * s, Hex("#fffaf0", 0.9f));
            }
            break;
        }
    }
}

}  // namespace

const MapLayout& TheMapLayout() {
    static const MapLayout layout = BuildLayout();
    return layout;
}

Canvas DrawMapTile(int _i) {
    const MapLayout& m = TheMapLayout();
    Canvas c(kMapWidth, kMapTileHeight);
    const float top = static_cast<float>((_i + 1) * kMapTileHeight);  // map height of the tile's first row
    auto toMap = [&](glm::vec2 _px) { return glm::vec2(_px.x, top - _px.y); };
    auto toTile = [&](glm::vec2 _map) { return glm::vec2(_map.x, top - _map.y); };
    std::vector<float> edges(static_cast<std::size_t>(kMapWidth) * 3);
    for (int x = 0; x < kMapWidth; ++x)
        for (int i = 0; i < 3; ++i) edges[static_cast<std::size_t>(x) * 3 + i] = ZoneEdge(m, i, x + 0.5f);
    c.Fill([&](glm::vec2 _px) { return GroundAt(toMap(_px), &edges[static_cast<std::size_t>(_px.x) * 3]); });

    // The road: distance to the centre line, segment by segment, over this tile only.
    constexpr float kEdge = 40.f, kWidth = 33.f;
    std::vector<float> dist(static_cast<std::size_t>(kMapWidth) * kMapTileHeight, 1e9f);
    for (std::size_t i = 1; i < m.path.size(); ++i) {
        const glm::vec2 a = toTile(m.path[i - 1]), b = toTile(m.path[i]);
        const int x0 = std::max(0, static_cast<int>(std::min(a.x, b.x) - kEdge - 2)), x1 = std::min(kMapWidth - 1, static_cast<int>(std::max(a.x, b.x) + kEdge + 2));
        const int y0 = std::max(0, static_cast<int>(std::min(a.y, b.y) - kEdge - 2)), y1 = std::min(kMapTileHeight - 1, static_cast<int>(std::max(a.y, b.y) + kEdge + 2));
        const glm::vec2 ba = b - a;
        const float bb = std::max(glm::dot(ba, ba), 1e-6f);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 pa = glm::vec2(x + 0.5f, y + 0.5f) - a;
                const float h = std::clamp(glm::dot(pa, ba) / bb, 0.f, 1.f);
                float& d = dist[static_cast<std::size_t>(y) * kMapWidth + x];
                d = std::min(d, glm::length(pa - ba * h));
            }
    }
    const Rgba verge = Hex("#1f1a26", 0.12f), edge = Hex("#a98457"), sandLight = Hex("#f6e4bb"), sandDark = Hex("#e6cc98");
    for (int y = 0; y < kMapTileHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x) {
            const float d = dist[static_cast<std::size_t>(y) * kMapWidth + x];
            if (d > kEdge + 8.f) continue;
            const glm::vec2 px(x + 0.5f, y + 0.5f);
            c.Blend(x, y, verge, std::clamp((kEdge + 8.f - d) / 10.f, 0.f, 1.f));
            c.Blend(x, y, edge, std::clamp(kEdge + 0.5f - d, 0.f, 1.f));
            const Rgba sand = Mix(sandLight, sandDark, Noise(toMap(px) / 14.f, 41));
            c.Blend(x, y, sand, std::clamp(kWidth + 0.5f - d, 0.f, 1.f));
        }
    // Dashes down the middle of the road.
    float along = 0.f;
    for (std::size_t i = 1; i < m.path.size(); ++i) {
        along += glm::length(m.path[i] - m.path[i - 1]);
        if (std::fmod(along, 56.f) < glm::length(m.path[i] - m.path[i - 1])) c.Circle(toTile(m.path[i]), 5.5f, Hex("#fffaf0", 0.85f));
    }
    // A pale stone pad under every point, so the places read even where the game hides a locked one.
    for (const glm::vec2& p : m.points) {
        const glm::vec2 at = toTile(p);
        if (at.y < -80.f || at.y > kMapTileHeight + 80.f) continue;
        c.Ellipse(at + glm::vec2(0, 30), glm::vec2(58, 22), Hex("#1f1a26", 0.14f));
        c.Ellipse(at + glm::vec2(0, 22), glm::vec2(54, 20), Hex("#d9c39b"));
        c.Ellipse(at + glm::vec2(0, 20), glm::vec2(48, 16), Hex("#efdcb4"));
    }
    static const std::vector<Decoration> decorations = BuildDecorations(m);
    for (const Decoration& d : decorations) {
        const glm::vec2 at = toTile(d.base);
        if (at.y < -40.f || at.y > kMapTileHeight + 200.f) continue;
        Decorate(c, d, at);
    }
    return c;
}

namespace {
// The scenes place the map's buttons from the manifest: refuse to write a layout whose points would overlap, leave
// the map, or sit under the rock band.
bool CheckLayout(const MapLayout& _m) {
    auto fail = [](const char* _why) {
        std::fprintf(stderr, "ozla-artgen: the map layout is broken: %s\n", _why);
        return false;
    };
    if (_m.points.size() != static_cast<std::size_t>(kPointsBelowRocks + kPointsAboveRocks)) return fail("wrong number of points");
    for (std::size_t i = 0; i < _m.points.size(); ++i) {
        const glm::vec2 p = _m.points[i];
        if (p.x < 80.f || p.x > kMapWidth - 80.f || p.y < 80.f || p.y > kMapHeight - 80.f) return fail("a point leaves the map");
        if (static_cast<int>(i) < kPointsBelowRocks ? p.y > _m.rockY - 250.f : p.y < _m.rockY + 220.f) return fail("a point lies under the rocks");
        for (std::size_t j = i + 1; j < _m.points.size(); ++j)
            if (glm::length(_m.points[j] - p) < 200.f) return fail("two points are closer than 200 px");
    }
    return true;
}
}  // namespace

bool SaveMapManifest(const std::string& _dir) {
    const MapLayout& m = TheMapLayout();
    if (!CheckLayout(m)) return false;
    nlohmann::ordered_json tiles = nlohmann::ordered_json::array(), points = nlohmann::ordered_json::array();
    for (int i = 0; i < kMapTileCount; ++i)
        tiles.push_back({{"sprite", "sprites/map_background_" + std::to_string(i) + ".png"}, {"rect", {0, i * kMapTileHeight, kMapWidth, kMapTileHeight}}});
    for (const glm::vec2& p : m.points) points.push_back({std::lround(p.x), std::lround(p.y)});
    const char* zones[4] = {"hills", "mountains", "forest", "caves"};
    nlohmann::ordered_json bands = nlohmann::ordered_json::array();
    for (int z = 0; z < 4; ++z)
        bands.push_back({{"name", zones[z]}, {"from", z == 0 ? 0 : std::lround(m.zoneTops[z - 1])}, {"to", z == 3 ? kMapHeight : std::lround(m.zoneTops[z])}});
    const nlohmann::ordered_json doc = {{"pixelsPerUnit", 100},
                                        {"size", {kMapWidth, kMapHeight}},
                                        {"origin", "bottom-left, y up"},
                                        {"tiles", tiles},
                                        {"points", points},
                                        {"zones", bands},
                                        {"rockBand", {{"sprite", "sprites/ui.json#rock_band"}, {"centre", {kMapWidth / 2, std::lround(m.rockY)}}}}};
    std::ofstream out(_dir + "/map_background.json");
    out << doc.dump(1) << '\n';
    return static_cast<bool>(out);
}

}  // namespace artgen

namespace artgen {

namespace {

// A ridge of boulders across the whole map: big pale ones behind, smaller darker ones in front, grass at their feet.
Canvas RockBand() {
    Canvas c(kMapWidth, 480);
    const Rgba light[3] = {Hex("#c9bfae"), Hex("#b8bcc8"), Hex("#b7a48a")}, dark[3] = {Hex("#86776a"), Hex("#6d7280"), Hex("#7a6450")};
    struct RowSpec {
        float base, w, h, step;
        int count;
        float shade;
    };
    // Each row close enough that the next one in front hides the flat feet of the one behind.
    const RowSpec rows[3] = {{300, 300, 250, 140, 16, 0.92f}, {385, 230, 190, 112, 19, 1.f}, {455, 160, 130, 78, 27, 1.04f}};
    int n = 0;
    for (const RowSpec& r : rows) {
        for (int i = 0; i < r.count; ++i, ++n) {
            const float x = -60.f + i * r.step + (Rand(501, n) - 0.5f) * r.step * 0.5f;
            const float w = r.w * (0.75f + 0.45f * Rand(502, n)), h = r.h * (0.75f + 0.4f * Rand(503, n));
            const int k = static_cast<int>(Rand(504, n) * 3.f);
            c.Ellipse({x + 8.f, r.base - 2.f}, {w * 0.55f, 14.f}, Hex("#1f1a26", 0.18f));
            Rock(c, {x, r.base}, w, h, 600 + n, Shade(light[k], r.shade), Shade(dark[k], r.shade), 2.5f);
        }
    }
    for (int i = 0; i < 40; ++i) GrassTuft(c, {i * 50.f + Rand(505, i) * 30.f, 466.f}, 30.f + 14.f * Rand(506, i), 700 + i, Hex("#9fcf6a"), Hex("#5a8f44"));
    return c;
}

Canvas SelectorRing() {
    Canvas c(168, 168);
    const glm::vec2 ctr(84, 80);
    c.Glow(ctr, 84.f, Hex("#ffe7a3", 0.8f), 1.6f);
    auto ring = [&](glm::vec2 _p) { return std::abs(glm::length(_p - ctr) - 62.f) - 7.f; };
    SoftShadow(c, ctr - 72.f, ctr + 76.f, [&](glm::vec2 _p) { return ring(_p - glm::vec2(0, 4)); }, 4.f, kShadow);
    Outlined(c, ctr - 72.f, ctr + 72.f, ring, [&](glm::vec2 _p) { return Mix(Hex("#ffe08a"), Hex("#e8853a"), (_p.y - ctr.y + 70.f) / 140.f); }, 2.5f);
    c.Shape(ctr - 72.f, ctr + 72.f, [&](glm::vec2 _p) { return std::max(std::abs(glm::length(_p - ctr) - 64.f) - 2.f, _p.y - ctr.y + 20.f); }, Hex("#ffffff", 0.5f));
    // Four small sparks on the diagonals.
    for (int i = 0; i < 4; ++i) {
        const float a = kPi * 0.25f + i * kPi * 0.5f;
        Star(c, ctr + glm::vec2(std::cos(a), std::sin(a)) * 62.f, 11.f, Hex("#fffaf0"), 2.f);
    }
    return c;
}

}  // namespace

void DrawMapSprites(Sheet& _s) {
    _s.Add("rock_band", RockBand());
    _s.Add("selector_ring", SelectorRing());
}

}  // namespace artgen
