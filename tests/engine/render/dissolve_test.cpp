#include <gtest/gtest.h>

#include "engine/core/transform.hpp"
#include "engine/render/command_list.hpp"
#include "render_fixture.hpp"

using namespace render_test;

namespace {

constexpr float kSize = 2.f;   // sprite side in units
constexpr float kNoise = 0.6f;  // band width

// A 2×2-unit white square whose origin is its bottom-left corner, as platform sprites are.
engine::SpriteRenderer* AddDissolveSprite(RenderFixture& _f, engine::Engine& _e, const ozla_test::TempDir& _dir, const glm::vec3& _pos) {
    WriteSolidPng(_dir.File("square.png"), 128, 128, {255, 255, 255, 255});
    WriteText(_dir.File("square.json"), R"({"texture": "square.png", "pixelsPerUnit": 64, "sprites": {"s": {"rect": [0, 0, 128, 128], "pivot": [0, 0]}}})");
    (void)_f;
    engine::Entity* ent = _e.CreateEntity("platform");
    ent->transform().SetPosition(_pos);
    auto* sr = ent->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(engine::SpriteRef::Parse(_dir.File("square.json") + "#s"));
    sr->material().SetShader("shaders/dissolve");
    sr->material().SetFloat("_DissolveNoiseStrength", kNoise);
    return sr;
}

enum class Phase { Start, Middle, End };

struct DissolveCase {
    int axis;      // 0 horizontal sweep, 1 vertical
    float invert;  // +1 or -1
    Phase phase;
    float visible;  // expected share of the sprite still drawn
};

std::string Name(const DissolveCase& _c) {
    static const char* phases[] = {"start", "middle", "end"};
    return std::string(_c.axis ? "vertical" : "horizontal") + (_c.invert > 0 ? "+1 " : "-1 ") + phases[int(_c.phase)];
}

}  // namespace

class DissolveTest : public RenderFixture, public ::testing::WithParamInterface<DissolveCase> {};

TEST_P(DissolveTest, OffsetDecidesHowMuchOfTheSpriteRemains) {
    const DissolveCase c = GetParam();
    SCOPED_TRACE(Name(c));
    const glm::vec3 origin(-1.f, -1.f, 0.f);
    auto* sr = AddDissolveSprite(*this, *m_engine, m_dir, origin);
    // The line runs from the side that goes first: 0 → S for +1, S → 0 for -1; the offset leads the line
    // by half a band so the ragged edge enters and leaves from outside the sprite.
    const float initial = c.invert > 0 ? 0.f : kSize;
    const float final = c.invert > 0 ? kSize : 0.f;
    float offset = kSize * 0.5f;
    if (c.phase == Phase::Start) offset = initial - 0.5f * kNoise * c.invert;
    if (c.phase == Phase::End) offset = final + 0.5f * kNoise * c.invert;
    sr->material().SetFloat("_DissolveAxis", float(c.axis));
    sr->material().SetFloat("_DissolveMaskInvert", c.invert);
    sr->material().SetFloat("_DissolveMaskOffset", offset);
    Frame();
    const glm::vec2 lo(origin), hi = lo + glm::vec2(kSize);
    const float covered = CoveredFraction(lo, hi);
    if (c.phase == Phase::Middle) {
        EXPECT_NEAR(covered, 0.5f, 0.08f);
        // Away from the band, the side the line has passed is gone and the other side intact.
        const float away = kNoise * 0.5f + 0.15f;
        const glm::vec2 axisDir = c.axis ? glm::vec2(0.f, 1.f) : glm::vec2(1.f, 0.f);
        const glm::vec2 mid = lo + glm::vec2(kSize * 0.5f);
        const glm::vec2 kept = mid + axisDir * (away * c.invert), gone = mid - axisDir * (away * c.invert);
        EXPECT_GT(PixelAtWorld(kept).r, 200);
        EXPECT_LT(PixelAtWorld(gone).r, 30);
    } else {
        EXPECT_NEAR(covered, c.visible, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(AxesSignsAndPhases, DissolveTest,
                         ::testing::Values(DissolveCase{0, 1.f, Phase::Start, 1.f}, DissolveCase{0, 1.f, Phase::Middle, 0.5f},
                                           DissolveCase{0, 1.f, Phase::End, 0.f}, DissolveCase{0, -1.f, Phase::Start, 1.f},
                                           DissolveCase{0, -1.f, Phase::Middle, 0.5f}, DissolveCase{0, -1.f, Phase::End, 0.f},
                                           DissolveCase{1, 1.f, Phase::Start, 1.f}, DissolveCase{1, 1.f, Phase::Middle, 0.5f},
                                           DissolveCase{1, 1.f, Phase::End, 0.f}, DissolveCase{1, -1.f, Phase::Start, 1.f},
                                           DissolveCase{1, -1.f, Phase::Middle, 0.5f}, DissolveCase{1, -1.f, Phase::End, 0.f}));

TEST_F(RenderFixture, DissolveHonoursCullAndColour) {
    auto* sr = AddDissolveSprite(*this, *m_engine, m_dir, {-1.f, -1.f, 0.f});
    sr->material().SetFloat("_DissolveMaskInvert", 1.f);
    sr->material().SetFloat("_DissolveMaskOffset", -1.f);  // nothing dissolved
    sr->material().SetColor("_Color", engine::Color(1.f, 0.f, 0.f, 1.f));
    struct Case {
        bool mirrored;
        float cull;
        bool drawn;
    };
    // "_Cull" 1 (front) is what the game sets on mirrored sprites, 2 (back) on the others.
    const Case cases[] = {{false, 2.f, true}, {true, 1.f, true}, {true, 2.f, false}, {false, 1.f, false}, {true, 0.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mirrored " << c.mirrored << " cull " << c.cull);
        sr->SetFlipX(c.mirrored);
        sr->material().SetFloat("_Cull", c.cull);
        Frame();
        const glm::vec2 centre = c.mirrored ? glm::vec2(-2.f, 0.f) : glm::vec2(0.f, 0.f);  // flipped about its left edge
        const Rgba p = PixelAtWorld(centre);
        if (c.drawn) {
            EXPECT_GT(p.r, 200);
            EXPECT_LT(p.g, 30) << "_Color tints the sprite";
        } else {
            EXPECT_LT(p.r, 30);
        }
    }
}

TEST_F(RenderFixture, FullScreenDissolveCoversAndClearsTheScreen) {
    // Reference units: 1080 high from the centre, so ±1500 is past either edge of a 16:9 screen.
    auto list = std::make_shared<engine::CommandList>();
    engine::Material overlay("shaders/dissolve");
    overlay.SetColor("_Color", engine::Color(0.f, 0.f, 1.f, 1.f));
    overlay.SetFloat("_DissolveNoiseStrength", 200.f);
    list->DrawFullScreen(overlay);
    m_render->AddCommandList(list);
    struct Case {
        float invert, offset;
        float covered;
    };
    // With +1 a sweep from -1500 to 1500 goes from covering to clear; with -1 from clear to covering.
    const Case cases[] = {{1.f, -1500.f, 1.f}, {1.f, 0.f, 0.5f}, {1.f, 1500.f, 0.f}, {-1.f, -1500.f, 0.f}, {-1.f, 0.f, 0.5f}, {-1.f, 1500.f, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "invert " << c.invert << " offset " << c.offset);
        overlay.SetFloat("_DissolveMaskInvert", c.invert);
        overlay.SetFloat("_DissolveMaskOffset", c.offset);
        list->Clear();
        list->DrawFullScreen(overlay);
        Frame();
        int blue = 0;
        for (int y = 0; y < m_h; y += 4)
            for (int x = 0; x < m_w; x += 4) blue += PixelAt(x, y).b > 200 ? 1 : 0;
        const float share = float(blue) / float((m_h / 4) * (m_w / 4));
        EXPECT_NEAR(share, c.covered, c.covered == 0.5f ? 0.08f : 0.01f);
    }
}
