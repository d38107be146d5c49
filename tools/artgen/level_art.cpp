#include "level_art.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "motifs.hpp"

namespace artgen {

namespace {
constexpr int kUnit = 100;  // pixels per unit
constexpr float kPi = 3.14159265f;

const WorldStyle kStyles[kWorldStyleCount] = {
    {"hills", Hex("#7cc95a"), Hex("#4f9a3c"), Hex("#a8744a"), Hex("#7a5132"), Hex("#f3e37a"), 11},
    {"mountains", Hex("#eef3f7"), Hex("#b9c7d3"), Hex("#8a8f9c"), Hex("#5d6270"), Hex("#9fd3ff"), 23},
    {"forest", Hex("#5fae6e"), Hex("#3c7d4e"), Hex("#6b4a3a"), Hex("#46302a"), Hex("#e6a2c8"), 37},
    {"caves", Hex("#b48cf0"), Hex("#7d5bc2"), Hex("#4a4463"), Hex("#2f2a44"), Hex("#7df0e0"), 53},
};

// A platform slab: textured body, a bumpy top band, rounded ends.
Canvas Platform(const WorldStyle& _s, int _units) {
    const int w = _units * kUnit, h = kUnit / 2;
    Canvas c(w, h);
    c.RoundRect({0, 6}, {static_cast<float>(w), static_cast<float>(h)}, 10.f, [&](glm::vec2 _p) {
        const float n = Fbm(_p * 0.045f, _s.seed, 4);
        const float stripes = 0.5f + 0.5f * std::sin(_p.y * 0.35f + n * 6.f);
        return Mix(Mix(_s.body, _s.bodyDark, n * 0.8f + (_p.y / h) * 0.4f), _s.bodyDark, stripes * 0.15f);
    });
    // Top band with little bumps (grass, snow, moss or crystal).
    c.Shape({0, 0}, {static_cast<float>(w), 20.f},
            [&](glm::vec2 _p) {
                const float edge = 13.f + 3.5f * std::sin(_p.x * 0.21f + _s.seed) + 2.f * Noise({_p.x * 0.08f, 0.f}, _s.seed);
                const float ends = std::max(8.f - _p.x, _p.x - (w - 8.f));
                return std::max(_p.y - edge, ends);
            },
            [&](glm::vec2 _p) { return Mix(_s.top, _s.topDark, _p.y / 16.f + 0.2f * Noise(_p * 0.1f, _s.seed + 5)); });
    // Sparse accents: flowers, ice, blossoms, crystals.
    for (int i = 0; i < _units * 2; ++i) {
        const float x = 20.f + Noise({static_cast<float>(i) * 3.1f, 1.f}, _s.seed) * (w - 40.f);
        c.Circle({x, 8.f}, 2.6f, _s.accent);
    }
    return c;
}

Canvas Wall(const WorldStyle& _s, int _units, bool _climbable) {
    const int w = kUnit, h = _units * kUnit;
    Canvas c(w, h);
    c.RoundRect({4, 0}, {static_cast<float>(w - 4), static_cast<float>(h)}, 8.f, [&](glm::vec2 _p) {
        const float n = Fbm(_p * 0.05f, _s.seed + 101, 4);
        const float bricks = (static_cast<int>(_p.y / 25.f) % 2 == 0) ? std::fmod(_p.x, 50.f) : std::fmod(_p.x + 25.f, 50.f);
        const float mortar = (std::fmod(_p.y, 25.f) < 2.f || bricks < 2.f) ? 0.25f : 0.f;
        return Shade(Mix(_s.body, _s.bodyDark, n * 0.9f), 1.f - mortar);
    });
    if (_climbable) {
        // Vines: two wavy stems with leaves, so a climbable wall reads at a glance.
        for (int stem = 0; stem < 2; ++stem) {
            const float x0 = stem == 0 ? 30.f : 70.f;
            for (float y = 0; y < h; y += 6.f) {
                const float x = x0 + 8.f * std::sin(y * 0.05f + stem * 2.f);
                c.Circle({x, y}, 3.2f, _s.topDark);
                if (static_cast<int>(y) % 36 == 0) c.Ellipse({x + (stem ? -9.f : 9.f), y}, {7.f, 4.f}, _s.top);
            }
        }
    }
    return c;
}

Canvas Edge(bool _horizontal, const WorldStyle& _s) {
    // One unit of glowing rim that the dissolve stretches over the part of the platform still standing:
    // along the top of a slab, along both sides of a wall.
    Canvas c(kUnit, _horizontal ? kUnit / 2 : kUnit);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const float d = _horizontal ? static_cast<float>(y) : static_cast<float>(std::min(x, c.width() - 1 - x));
            const float a = std::max(0.f, 1.f - d / 10.f);
            if (a > 0.f) c.Blend(x, y, _s.accent, a * a * 0.55f);
        }
    return c;
}

}  // namespace

const WorldStyle* WorldStyles() { return kStyles; }

void DrawLevelPieces(Sheet& _s, const WorldStyle& _st) {
    for (int u = 1; u <= 8; ++u) {
        _s.Add("platform_" + std::to_string(u), Platform(_st, u), {0.f, 0.f});
        _s.Add("wall_plain_" + std::to_string(u), Wall(_st, u, false), {0.f, 0.f});
        _s.Add("wall_climb_" + std::to_string(u), Wall(_st, u, true), {0.f, 0.f});
    }
    _s.Add("edge_h", Edge(true, _st), {0.f, 0.f});
    _s.Add("edge_v", Edge(false, _st), {0.f, 0.f});
}

void DrawCommonPieces(Sheet& _s) {
    {  // spikes, one unit wide, origin at the centre
        // Steel teeth with red tips, a dark outline for the light backdrops and a pale halo for the dark ones:
        // a trap must read against snow, meadow, forest and cave alike.
        Canvas c(kUnit, kUnit / 2);
        std::vector<std::vector<glm::vec2>> teeth;
        for (int i = 0; i < 4; ++i) {
            const float x = 12.5f + i * 25.f;
            teeth.push_back({{x - 11.f, 50.f}, {x, 9.f}, {x + 11.f, 50.f}});
        }
        auto all = [&](glm::vec2 _p) {
            float d = 1e9f;
            for (const auto& t : teeth) d = std::min(d, PolygonSdf(t, _p));
            return d;
        };
        c.Shape({0, 0}, {100, 50}, [&](glm::vec2 _p) { return all(_p) - 7.f; },
                [&](glm::vec2 _p) { return Hex("#fff3dc", 0.7f * std::clamp(1.f - all(_p) / 7.f, 0.f, 1.f)); });
        c.Shape({0, 0}, {100, 50}, [&](glm::vec2 _p) { return all(_p) - 2.5f; }, Hex("#1f1a26", 0.85f));
        for (const auto& t : teeth) {
            const float x = t[1].x;
            c.Shape({x - 12.f, 8.f}, {x + 12.f, 50.f}, [&](glm::vec2 _p) { return PolygonSdf(t, _p); },
                    [](glm::vec2 _p) { return Mix(Hex("#e8505a"), Hex("#4b4f5e"), std::clamp((_p.y - 12.f) / 20.f, 0.f, 1.f)); });
            c.Polygon({{x - 6.f, 50.f}, {x, 16.f}, {x + 2.f, 50.f}}, Hex("#b4bccd", 0.8f));
        }
        c.RoundRect({2, 45}, {98, 50}, 2.f, Hex("#2f2a3c"));
        _s.Add("trap_spikes", std::move(c), {0.5f, 0.f});
    }
    {  // the death ball: a warm glowing orb
        Canvas c(64, 64);
        c.Glow({32, 32}, 31.f, Hex("#ffd27a"), 1.6f);
        c.Circle({32, 32}, 11.f, Hex("#fff6dd"));
        _s.Add("death_ball", std::move(c));
    }
    {  // particle textures
        Canvas soft(32, 32);
        soft.Glow({16, 16}, 16.f, Hex("#ffffff"), 1.8f);
        _s.Add("particle_soft", std::move(soft));
        Canvas spark(32, 32);
        spark.Capsule({16, 3}, {16, 29}, 2.f, Hex("#ffffff"));
        spark.Capsule({3, 16}, {29, 16}, 2.f, Hex("#ffffff"));
        spark.Glow({16, 16}, 10.f, Hex("#ffffff"), 1.2f);
        _s.Add("particle_spark", std::move(spark));
        Canvas dust(32, 32);
        dust.Circle({16, 16}, 12.f, Hex("#ffffff", 0.85f));
        _s.Add("particle_dust", std::move(dust));
        Canvas leaf(32, 32);
        leaf.Ellipse({16, 16}, {13.f, 6.f}, Hex("#ffffff"));
        _s.Add("particle_leaf", std::move(leaf));
    }
    {  // the feather, outlined like the heroine and haloed in gold so it reads against every backdrop
        Canvas c(96, 128);
        Feather(c, {48, 64}, 84.f, 0.12f, false, kSkyFeather, Hex("#ffc23d", 0.8f));
        _s.Add("feather", std::move(c), {0.5f, 0.2f});
    }
    {  // the exit: a round portal of light in a stone frame
        Canvas c(128, 192);
        c.RoundRect({8, 8}, {120, 190}, 56.f, Hex("#6e6a7c"));
        c.RoundRect({20, 20}, {108, 190}, 44.f, [](glm::vec2 _p) { return Mix(Hex("#fff3c4"), Hex("#f5b14c"), _p.y / 190.f); });
        c.Glow({64, 100}, 60.f, Hex("#ffffff", 0.7f), 2.f);
        _s.Add("exit", std::move(c), {0.5f, 0.f});
    }
    {  // a drop's shade: white, clear at the top row and opaque at the bottom, tinted and stretched by the stage
        Canvas c(16, 256);
        for (int y = 0; y < c.height(); ++y) {
            const float t = (y + 0.5f) / c.height();
            for (int x = 0; x < c.width(); ++x) c.Set(x, y, Hex("#ffffff", std::pow(std::min(1.f, t / 0.55f), 1.1f)));
        }
        _s.Add("pit_shade", std::move(c), {0.5f, 1.f});
    }
    {  // plain white, for tinted quads and placeholders
        Canvas c(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) c.Set(x, y, Hex("#ffffff"));
        _s.Add("white", std::move(c));
    }
}

}  // namespace artgen
