// The light pass on the light gallery scene (a point light, a 90° cone, an occluder, a wall), read back from
// offscreen frames, and the controller's recording and clean-up without pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/command_list.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_target_pool.hpp"
#include "engine/render/shader_cache.hpp"
#include "engine/render/shader_keywords.hpp"
#include "game/game_types.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/lighting/light_settings_2d.hpp"
#include "game/lighting/light_source.hpp"
#include "game/lighting/shadow_controller.hpp"
#include "support/temp_dir.hpp"

namespace {

using ozla::LightSource;
using ozla::ShadowController;

// One read-back pixel without its alpha, channels 0 to 255. The sum serves as a rough brightness:
// the shadow colour's is 26 + 26 + 46 = 98, so a check for more than 60 above it needs at least
// 159.
struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

// Both the size asked of the renderer and the scale At() converts with. With a view 10 units high,
// this shape makes it 10 * 960 / 540 = 17.78 units wide, so x runs from about -8.89 to 8.89.
constexpr int kW = 960, kH = 540;
// The gallery's shadow colour, #1a1a2e, on its white backdrop in multiplicative mode.
constexpr Rgb kShadow{0x1a, 0x1a, 0x2e};

// Starts an engine on the gallery scene for each test and keeps the last picture read back. A test
// changes lights, casters or the camera, calls Frame(), then looks at pixels through At() or at
// the recorded pass through Draws().
class LightGallery : public ::testing::Test {
protected:
    void SetUp() override { Start(engine::RenderSettings::Offscreen); }

    // The skip and the assertions return from this helper only, but as it runs inside SetUp,
    // GoogleTest then leaves out the test body as well. That is why the tests can use the pointers
    // set here without checking them again.
    void Start(engine::RenderSettings::Mode _mode) {
        ozla::RegisterAllTypes();
        m_engine = std::make_unique<engine::Engine>(engine::EngineConfig{.assetPath = ozla_test::AssetDir(), .dataPath = m_dir.path(),
                                                                         .lockstep = true, .headless = true});
        engine::RenderSettings rs;
        rs.mode = _mode;
        rs.width = kW;
        rs.height = kH;
        auto system = engine::RenderSystem::Create(rs);
        // Create may hand back a system in another mode than the one asked for, so the mode is
        // compared before the system goes to the engine.
        if (system->mode() != _mode) GTEST_SKIP() << "no offscreen GL context here";
        m_render = m_engine->AddSystem(std::move(system));
        ASSERT_TRUE(m_engine->scenes().LoadScene("LightGallery"));
        m_controller = m_engine->Find("Lighting")->GetComponent<ShadowController>();
        m_point = m_engine->Find("PointLight")->GetComponent<LightSource>();
        m_cone = m_engine->Find("ConeLight")->GetComponent<LightSource>();
        ASSERT_TRUE(m_controller && m_point && m_cone);
        // One frame up front, so that every test begins with a recorded pass and, where there is
        // GL, a picture to look at.
        Frame();
    }

    // Runs one frame, then replaces the kept pixels with its picture. Without GL nothing is read
    // and m_pixels stays empty, so At() is only for the offscreen tests.
    void Frame() {
        m_engine->RunFrames(1);
        if (m_render->hasGL()) {
            ASSERT_TRUE(m_render->ReadFrame(m_pixels, m_w, m_h));
        }
    }

    // Turns a world position into a pixel, for a camera centred on the origin that shows 10 units
    // of height. The rows are stored top first while world y points up, hence the flip: y = 4.6
    // gives py = 518 and so row 539 - 518 = 21. The point must lie inside the view, as the index
    // is not checked.
    Rgb At(float _x, float _y) const {
        const int px = int((_x + 5.f * kW / kH) / (10.f * kW / kH) * kW), py = int((_y + 5.f) / 10.f * kH);
        const std::uint8_t* p = &m_pixels[(std::size_t(m_h - 1 - py) * std::size_t(m_w) + std::size_t(px)) * 4];
        return {p[0], p[1], p[2]};
    }

    // Each channel may be 4 off, which leaves room for rounding in the light pass. Red, for
    // instance, passes from 22 to 30.
    static bool IsShadow(const Rgb& _c) {
        return std::abs(_c.r - kShadow.r) <= 4 && std::abs(_c.g - kShadow.g) <= 4 && std::abs(_c.b - kShadow.b) <= 4;
    }

    // Draws recorded in the controller's command list, not those of the whole frame. A controller
    // that has no buffer counts as 0.
    int Draws() const { return m_controller->buffer ? m_controller->buffer->drawCount() : 0; }

    // Declared before the engine, and so destroyed after it: the directory object outlives the
    // engine that was given its path.
    ozla_test::TempDir m_dir;
    std::unique_ptr<engine::Engine> m_engine;
    // This pointer and the three after it are borrowed from the engine, which owns what they point
    // to. They must not be used once their object has been destroyed.
    engine::RenderSystem* m_render = nullptr;
    ShadowController* m_controller = nullptr;
    LightSource* m_point = nullptr;
    LightSource* m_cone = nullptr;
    std::vector<std::uint8_t> m_pixels;
    int m_w = 0, m_h = 0;
};

TEST_F(LightGallery, LitAreasAreBrighterAndShadowsAreTheShadowColour) {
    struct Case {
        const char* where;
        float x, y;
        bool lit;
    } cases[] = {
        {"beside the point light", -4.f, -1.5f, true},
        {"behind the occluder", -1.4f, 0.f, false},
        {"under the cone", 4.f, 0.5f, true},
        {"behind the wall, inside the cone", 6.f, 0.f, false},
        {"beside the cone, inside its square", 7.5f, 2.5f, false},
        {"far from both lights", 0.f, 4.6f, false},
    };
    // A lit place only has to be clearly brighter than the shadow, while a dark one must match the
    // shadow colour itself. A faint leak of light therefore fails the dark cases.
    for (const Case& c : cases) {
        const Rgb p = At(c.x, c.y);
        if (c.lit) EXPECT_GT(p.sum(), kShadow.sum() + 60) << c.where;
        else EXPECT_TRUE(IsShadow(p)) << c.where << ": " << p.r << " " << p.g << " " << p.b;
    }
    // Without the occluder and the wall, the same places take light: the shadows are theirs.
    m_engine->Find("Occluder")->SetActive(false);
    // Both casters go before the single frame, so one picture answers for both places. The bar is
    // lower here, above 98 + 30 = 128, as it only has to rule out the shadow colour.
    m_engine->Find("Wall")->SetActive(false);
    Frame();
    EXPECT_GT(At(-1.4f, 0.f).sum(), kShadow.sum() + 30);
    EXPECT_GT(At(6.f, 0.f).sum(), kShadow.sum() + 30);
}

TEST_F(LightGallery, LightsSwitchedOffLeaveOnlyTheShadowColour) {
    m_point->on = false;
    m_cone->on = false;
    Frame();
    // A grid of 9 by 5 points across the view. Steps of 2 are exact in floating point, so the end
    // points 8 and 4 are included.
    for (float x = -8.f; x <= 8.f; x += 2.f)
        for (float y = -4.f; y <= 4.f; y += 2.f) EXPECT_TRUE(IsShadow(At(x, y))) << x << ", " << y;
    EXPECT_EQ(Draws(), 0);
}

// The place is checked to be dark first, so that the light found there can only come from the
// move. A single frame must be enough: a pass that used last frame's position would fail here.
TEST_F(LightGallery, AMovedLightLightsTheFrameItMoves) {
    EXPECT_TRUE(IsShadow(At(0.f, -4.2f)));
    m_point->transform().SetPosition({0.f, -4.2f, 0.f});
    Frame();
    EXPECT_GT(At(0.f, -4.2f).sum(), kShadow.sum() + 200);
}

TEST_F(LightGallery, PassDrawsStayWithinFourPerLightAndNothingIsMadeInSteadyFrames) {
    // Two lights at four draws each, both having a caster in reach. The whole frame may add three
    // more draw calls on top of these, 11 in all.
    EXPECT_EQ(Draws(), 8);
    EXPECT_LE(m_render->stats().drawCalls, 4 * 2 + 3);
    // The counts are taken after the first frame from SetUp, which has already made the targets
    // and programs it needed. Any growth over the next five frames would mean something is made
    // anew per frame.
    const int targets = engine::RenderTargetPool::CreatedCount();
    const std::size_t programs = engine::ShaderCache::ProgramCount();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(engine::RenderTargetPool::CreatedCount(), targets);
    EXPECT_EQ(engine::ShaderCache::ProgramCount(), programs);
    // Only the screen-sized light map follows a new screen size.
    engine::Screen::SetSize(640, 360);
    m_engine->RunFrames(1);
    EXPECT_EQ(engine::RenderTargetPool::CreatedCount(), targets + 1);
    // The screen size is global state, so it is put back before the next test.
    engine::Screen::SetSize(kW, kH);
}

TEST_F(LightGallery, CastersOutOfALightsReachAreLeftOutOfItsPass) {
    // Compares by identity: true when the pass recorded last holds this very renderer. The answer
    // is only as fresh as the last frame run.
    auto recordsOccluder = [&] {
        const engine::SpriteRenderer* occ = m_engine->Find("Occluder")->GetComponent<engine::SpriteRenderer>();
        for (const auto& r : m_controller->buffer->renderers())
            if (r.get() == occ) return true;
        return false;
    };
    ASSERT_TRUE(recordsOccluder());
    engine::Transform& t = m_engine->Find("Occluder")->transform();
    const glm::vec3 home = t.position();
    // Far outside the reach of both lights but still active, so only the reach test can leave it
    // out, not a switched-off entity.
    t.SetPosition({60.f, 40.f, 0.f});
    Frame();
    EXPECT_FALSE(recordsOccluder());
    EXPECT_GT(At(-1.4f, 0.f).sum(), kShadow.sum() + 30);
    // Back within reach, it shades again.
    t.SetPosition(home);
    Frame();
    EXPECT_TRUE(recordsOccluder());
    EXPECT_TRUE(IsShadow(At(-1.4f, 0.f)));
}

TEST_F(LightGallery, LightsNoCasterReachesLightAsTheyDoWithACasterOutOfTheirCone) {
    // With no caster in reach the pass leaves out the caster and lookup passes; the light must not change.
    // The controller starts afresh (it forgets its globals when switched off) with no caster anywhere.
    m_engine->Find("Occluder")->SetActive(false);
    engine::Entity* wall = m_engine->Find("Wall");
    wall->SetActive(false);
    m_controller->SetEnabled(false);
    Frame();
    m_controller->SetEnabled(true);
    Frame();
    // Three spots near the cone's light and two near the point light, so that both kinds of light
    // are compared.
    const std::pair<float, float> spots[] = {{4.f, 0.5f}, {3.f, -1.f}, {5.f, 1.5f}, {-4.f, -1.5f}, {-3.f, 1.f}};
    std::vector<Rgb> unshaded;
    for (auto [x, y] : spots) unshaded.push_back(At(x, y));
    wall->transform().SetPosition({4.f, 8.5f, 0.f});  // above the cone light, within its reach, out of view
    wall->SetActive(true);
    // The wall now brings the caster and lookup passes back without shading any of the spots, so
    // the two pictures differ only in the way they were made.
    Frame();
    for (std::size_t i = 0; i < std::size(spots); ++i) {
        const Rgb p = unshaded[i];
        const Rgb shaded = At(spots[i].first, spots[i].second);
        SCOPED_TRACE(std::to_string(spots[i].first) + ", " + std::to_string(spots[i].second));
        // Guards the comparison: two equally dark pictures would agree as well and prove nothing.
        EXPECT_GT(p.sum(), kShadow.sum() + 30);
        EXPECT_NEAR(p.r, shaded.r, 2);
        EXPECT_NEAR(p.g, shaded.g, 2);
        EXPECT_NEAR(p.b, shaded.b, 2);
    }
    // A cone's sides are sharp: its map keeps the view's size. Round lights alone, unshaded, take a half-size one.
    auto mapIs = [&](int _w, int _h) {
        const int made = engine::RenderTargetPool::CreatedCount();
        engine::RenderTargetPool::Get(engine::RenderTargetPool::NameToId("Lightmap_RT"), _w, _h, m_controller->textureFilterMode);
        return engine::RenderTargetPool::CreatedCount() == made;
    };
    wall->SetActive(false);
    Frame();
    EXPECT_TRUE(mapIs(kW, kH));
    // Leaves the point light alone, with no caster active, which is the case for the half-size
    // map: 480 by 270.
    m_cone->on = false;
    Frame();
    EXPECT_TRUE(mapIs(kW / 2, kH / 2));
}

TEST_F(LightGallery, LightsCoveringNoAreaAndScreensOfNoSizeAreSkipped) {
    // Zero and a negative size are both tried, as neither covers an area. Once the cone has its
    // size back, its four draws return while the point light still adds none.
    m_cone->size = 0;
    m_point->size = -3;
    Frame();
    EXPECT_EQ(Draws(), 0);
    m_cone->size = 10;
    Frame();
    EXPECT_EQ(Draws(), 4);
    engine::Camera* cam = engine::Camera::main();
    // A view of zero width. The controller must record nothing for it, so the whole list is
    // checked to be empty and not just its draw count.
    cam->SetRect({0.f, 0.f, 0.f, 1.f});
    m_engine->RunFrames(1);
    EXPECT_TRUE(m_controller->buffer->empty());
    cam->SetRect({0.f, 0.f, 1.f, 1.f});
}

TEST_F(LightGallery, TheControllerLeavesNoLightMapBehind) {
    ASSERT_TRUE(m_render->HasGlobal("Lightmap_RT"));
    EXPECT_TRUE(engine::ShaderKeywords::IsEnabled("QUALITY_CRAP"));
    // Fetched before the controller goes, to check afterwards that the camera no longer holds its
    // command list. From the Destroy call on, m_controller must not be used, and so neither may
    // Draws().
    engine::Camera* cam = engine::Camera::main();
    m_engine->Destroy(&m_controller->entity());
    Frame();
    EXPECT_FALSE(m_render->HasGlobal("Lightmap_RT"));
    EXPECT_FALSE(m_render->HasGlobal("_BlendMode"));
    EXPECT_FALSE(engine::ShaderKeywords::IsEnabled("QUALITY_CRAP"));
    EXPECT_FALSE(cam->hasCommandLists());
    // Lit sprites draw as they are: the white backdrop shows white again.
    const Rgb p = At(0.f, 4.6f);
    EXPECT_EQ(p.sum(), 3 * 255);
}

TEST_F(LightGallery, DissolvingSpritesLightLikeBlendSpritesAndTheAmbientFloorKeepsThemReadable) {
    // A grey probe over the whole view, drawn lit through the blend material or the dissolve one (nothing cut).
    const engine::Entity* backdrop = m_engine->Find("Backdrop");
    // Draws one frame with a temporary sprite over the scene and returns its colour in shadow and
    // in light. The sprite casts no shadow, as one covering the whole view would block the lights
    // it is meant to show. It is destroyed at once, so the next probe is not drawn together with
    // this one.
    auto probe = [&](const char* _shader, float _ambient) {
        engine::Entity* e = m_engine->CreateEntity("Probe");
        e->transform().SetLocalScale(backdrop->transform().localScale());
        auto* sr = e->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite(backdrop->GetComponent<engine::SpriteRenderer>()->sprite());
        sr->SetColor(engine::Color{0.5f, 0.5f, 0.5f, 1.f});
        sr->SetSortingOrder(20);
        sr->material().SetShader(_shader);
        sr->material().SetFloat("_DissolveMaskOffset", -1000.f);
        auto* light = e->AddComponent<ozla::LightSettings2D>();
        light->CastShadows = false;
        light->Ambient = _ambient;
        Frame();
        const std::pair<Rgb, Rgb> seen{At(0.f, 4.6f), At(-4.f, -1.5f)};  // in shadow, beside the point light
        m_engine->DestroyImmediate(e);
        return seen;
    };
    // Both blend modes, each without and with an ambient floor. For 0.7 the floor check works out
    // as 128 * 0.7 = 89.6, cut to 89, less 2 for rounding: red must be at least 87 in shadow.
    struct Case {
        ShadowController::ShadowBlendMode mode;
        float ambient;
    } cases[] = {{ShadowController::ShadowBlendMode::Multiplicative, 0.f},
                 {ShadowController::ShadowBlendMode::Additive, 0.f},
                 {ShadowController::ShadowBlendMode::Multiplicative, 0.7f},
                 {ShadowController::ShadowBlendMode::Additive, 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.mode)) + " ambient " + std::to_string(c.ambient));
        m_controller->blendMode = c.mode;
        const auto [blendShadow, blendLit] = probe(ozla::LightSettings2D::kBlendShader, c.ambient);
        const auto [dissolveShadow, dissolveLit] = probe("shaders/dissolve", c.ambient);
        for (const auto& [a, b] : {std::pair{blendShadow, dissolveShadow}, std::pair{blendLit, dissolveLit}}) {
            EXPECT_NEAR(a.r, b.r, 2);
            EXPECT_NEAR(a.g, b.g, 2);
            EXPECT_NEAR(a.b, b.b, 2);
        }
        // The lights still show over the floor.
        EXPECT_GT(blendLit.sum(), blendShadow.sum() + 60);
        // In shadow the grey (128) keeps at least the floor's share of itself; without a floor it sinks towards
        // the dark shadow colour.
        if (c.ambient > 0.f) EXPECT_GE(blendShadow.r, int(128 * c.ambient) - 2);
        else EXPECT_LT(blendShadow.sum(), 3 * 40);
    }
}

// The same scene with a renderer that draws nothing. These tests look at what the controller and
// the sprites hold, not at pixels, so they need no GL context.
class LightGalleryNull : public LightGallery {
protected:
    void SetUp() override { Start(engine::RenderSettings::Null); }
};

TEST_F(LightGalleryNull, GathersButRecordsNothing) {
    EXPECT_TRUE(ShadowController::m_Init);
    EXPECT_EQ(m_controller->MapResolution, ShadowController::ShadowmapResolution::Res128);
    EXPECT_EQ(m_controller->lights.size(), 2u);
    EXPECT_EQ(m_controller->occluders.size(), 2u);  // the occluder and the wall; the backdrop only receives
    EXPECT_EQ(m_controller->lit.size(), 3u);
    // The buffer exists even here; it just has nothing recorded in it.
    EXPECT_TRUE(m_controller->buffer->empty());
}

TEST_F(LightGalleryNull, SceneDataResolutionGivesWayAndTheMatricesFollowTheLight) {
    // Initialisation settles on the smallest map whatever the scene asked for.
    EXPECT_STREQ(ShadowController::QualityKeyword(m_controller->MapResolution), "QUALITY_CRAP");
    m_cone->transform().SetPosition({1.f, 2.f, 0.f});
    m_cone->size = 4;
    // Called by hand after both changes, as no frame runs in between to bring the matrices up to
    // date.
    m_cone->RecalculateMatrices();
    const glm::vec4 origin = m_cone->mvp * glm::vec4(1.f, 2.f, 0.f, 1.f);
    EXPECT_NEAR(origin.x, 0.f, 1e-5f);
    EXPECT_NEAR(origin.y, 0.f, 1e-5f);
    EXPECT_FLOAT_EQ(origin.z, -10.f);
    // With size 4 the light reaches 2 units each way from (1, 2), so the world point (3, 4) is the
    // corner of its square and must land on (1, 1) after the projection.
    const glm::vec4 corner = m_cone->orthoProj * m_cone->mvp * glm::vec4(3.f, 4.f, 0.f, 1.f);
    EXPECT_NEAR(corner.x, 1.f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.f, 1e-5f);
    // The other direction: the unit quad's corner is scaled by the size and moved to the light,
    // 0.5 * 4 + 1 = 3 and 0.5 * 4 + 2 = 4.
    const glm::vec4 quadCorner = m_cone->lightMvp * glm::vec4(0.5f, 0.5f, 0.f, 1.f);
    EXPECT_NEAR(quadCorner.x, 3.f, 1e-5f);
    EXPECT_NEAR(quadCorner.y, 4.f, 1e-5f);
}

TEST_F(LightGalleryNull, LitSpritesSwapToTheBlendButDissolvingOnesKeepTheirDissolve) {
    // The shader is set before the light settings are added, so the component meets the sprite
    // with the material it must later give back.
    auto make = [&](const char* _name, const char* _shader) {
        engine::Entity* e = m_engine->CreateEntity(_name);
        auto* sr = e->AddComponent<engine::SpriteRenderer>();
        sr->material().SetShader(_shader);
        sr->material().SetFloat("_DissolveMaskOffset", 0.25f);
        return std::pair{sr, e->AddComponent<ozla::LightSettings2D>()};
    };
    auto [plain, plainLight] = make("Plain", "shaders/sprite");
    auto [platform, platformLight] = make("Platform", "shaders/dissolve");
    m_engine->RunFrames(1);
    EXPECT_EQ(plain->material().shader(), ozla::LightSettings2D::kBlendShader);
    EXPECT_EQ(platform->material().shader(), "shaders/dissolve");
    EXPECT_EQ(platform->material().GetFloat("_ApplyLight"), 1.f);
    EXPECT_EQ(platform->material().GetFloat("_DissolveMaskOffset"), 0.25f);
    // Switching the light off must undo the swap for the plain sprite, while the dissolving one
    // keeps its shader and only has its light flag cleared.
    plainLight->RecieveShadows = false;
    platformLight->RecieveShadows = false;
    m_engine->RunFrames(1);
    EXPECT_EQ(plain->material().shader(), "shaders/sprite");
    EXPECT_EQ(platform->material().GetFloat("_ApplyLight"), 0.f);
}

}  // namespace
