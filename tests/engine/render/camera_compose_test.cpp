/*
 * Checks how two stacked cameras build one picture, with and without the lower camera keeping its
 * picture between frames. The fixture puts two backdrop sprites on their own layer with their own
 * camera, drawn before the stage camera, which clears depth and leaves that layer out. Results are
 * compared with the same scene drawn by a single camera, or with earlier frames and draw counts.
 * Frame refills m_pixels, so a picture needed later has to be copied before the next one. The last
 * test checks blending with one camera.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.hpp"
#include "engine/render/command_list.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_system.hpp"
#include "render_fixture.hpp"

using namespace render_test;

namespace {

constexpr int kBackdropLayer = 6;

// A stage over a two-layer backdrop: the fixture's camera is the stage's; a second camera draws the backdrops.
class ComposeFixture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Without a renderer the scene is not built, so m_hero, m_back and the backdrop list stay
        // empty.
        if (!m_render) return;
        BuildBackdrop();
        // Alpha 200 lets the backdrop show through the hero, so a wrong drawing order or a lost
        // backdrop changes its pixels too.
        const std::string hero = WriteSolidPng(m_dir.File("hero.png"), 100, 100, {255, 40, 40, 200});
        m_hero = AddSprite("hero", hero, {1.f, -1.f, 0.f});
        m_hero->SetSortingOrder(4);

        m_camera->SetClearFlags(engine::Camera::ClearFlags::Depth);
        m_camera->SetCullingMask(~(1u << kBackdropLayer));
    }

    /// The backdrop camera and its two layers (as the world background scene makes them).
    void BuildBackdrop() {
        m_backdrops.clear();
        const std::string sky = WritePng(m_dir.File("sky.png"), 200, 100, [](int _x, int _y) { return Rgba{_x, 255 - _y * 2, 90, 255}; });
        // Stripes 20 pixels wide alternate between alpha 0 and 140: column 10 is clear, column 30
        // is hazy. The sky has to be blended beneath them.
        const std::string haze = WritePng(m_dir.File("haze.png"), 200, 100, [](int _x, int) { return Rgba{240, 240, 255, (_x / 20) % 2 ? 140 : 0}; });
        for (auto [name, path, order] : {std::tuple{"sky", sky, -40}, std::tuple{"haze", haze, -30}}) {
            engine::SpriteRenderer* sr = AddSprite(name, path, {0.f, 0.f, 0.f});
            sr->entity().SetLayer(kBackdropLayer);
            sr->entity().transform().SetLocalScale({10.f, 10.f, 1.f});
            sr->SetSortingOrder(order);
            m_backdrops.push_back(sr);
        }
        engine::Entity* cam = m_engine->CreateEntity("Backdrop Camera");
        cam->transform().SetPosition({0.f, 0.f, -10.f});
        m_back = cam->AddComponent<engine::Camera>();
        m_back->SetOrthographicSize(5.f);
        m_back->SetBackgroundColor(engine::Color(0.2f, 0.35f, 0.3f, 1.f));
        // Puts this camera before the stage's, which then draws over its picture.
        m_back->SetDepth(-1.f);
        m_back->SetCullingMask(1u << kBackdropLayer);
    }

    // Leaves m_back null, so BuildBackdrop has to run before the camera is used again.
    void DestroyBackdrop() {
        for (engine::SpriteRenderer* sr : m_backdrops) m_engine->DestroyImmediate(&sr->entity());
        m_engine->DestroyImmediate(&m_back->entity());
        m_backdrops.clear();
        m_back = nullptr;
    }

    /// The same scene drawn the plain way: one camera, every layer, cleared to the backdrop camera's colour.
    std::vector<std::uint8_t> OneCameraPicture() {
        // The stage camera's settings are saved here and put back after the frame, so a test can
        // go on with two cameras. The frame drawn in between overwrites m_pixels; callers that
        // still need the two-camera picture copy it first.
        const auto flags = m_camera->clearFlags();
        const unsigned mask = m_camera->cullingMask();
        const engine::Color bg = m_camera->backgroundColor();
        m_back->SetEnabled(false);
        m_camera->SetClearFlags(engine::Camera::ClearFlags::SolidColor);
        m_camera->SetCullingMask(~0u);
        m_camera->SetBackgroundColor(m_back->backgroundColor());
        Frame();
        std::vector<std::uint8_t> picture = m_pixels;
        m_back->SetEnabled(true);
        m_camera->SetClearFlags(flags);
        m_camera->SetCullingMask(mask);
        m_camera->SetBackgroundColor(bg);
        return picture;
    }

    static int MaxDifference(const std::vector<std::uint8_t>& _a, const std::vector<std::uint8_t>& _b) {
        // Bytes differ by at most 255, so 256 fails whatever limit the caller sets.
        if (_a.size() != _b.size()) return 256;
        int worst = 0;
        for (std::size_t i = 0; i < _a.size(); ++i) worst = std::max(worst, std::abs(int(_a[i]) - int(_b[i])));
        return worst;
    }

    // Index 0 is the sky and 1 the haze. The engine destroys the entities; these pointers go stale
    // when it does.
    std::vector<engine::SpriteRenderer*> m_backdrops;
    engine::SpriteRenderer* m_hero = nullptr;
    engine::Camera* m_back = nullptr;
};

}  // namespace

TEST_F(ComposeFixture, LayeredCamerasDrawTheSamePictureAsOneCameraCachedOrNot) {
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "cached backdrop" : "direct backdrop");
        m_back->SetCacheStatic(cached);
        const auto reference = OneCameraPicture();
        // Twice: the second frame of a cached camera shows the kept picture.
        for (int frame = 0; frame < 2; ++frame) {
            Frame();
            EXPECT_LE(MaxDifference(m_pixels, reference), 2) << "frame " << frame;
        }
        // Each camera draws only its own layers: the stage camera's sprite never lands under the backdrop.
        EXPECT_GT(PixelAtWorld({1.f, -1.f}).r, 200);
    }
}

TEST_F(ComposeFixture, ACachedBackdropRedrawsWhenWhatItShowsChanges) {
    m_back->SetCacheStatic(true);
    struct Change {
        const char* what;
        void (*apply)(engine::SpriteRenderer&);
    };
    const Change changes[] = {
        {"moved", [](engine::SpriteRenderer& _sr) { _sr.entity().transform().SetPosition({3.f, 0.f, 0.f}); }},
        {"tinted", [](engine::SpriteRenderer& _sr) { _sr.SetColor(engine::Color(0.2f, 0.2f, 1.f, 1.f)); }},
        {"hidden", [](engine::SpriteRenderer& _sr) { _sr.SetEnabled(false); }},
    };
    // The changes are not undone, so they add up: the sky that gets hidden has already been moved
    // and tinted. The reference is drawn from the same state, so this does not matter.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Frame();  // the kept picture is current
        c.apply(*m_backdrops[0]);
        Frame();
        const auto shown = m_pixels;
        EXPECT_LE(MaxDifference(shown, OneCameraPicture()), 2);
    }
}

TEST_F(ComposeFixture, ABackdropBuiltAgainShowsItsKeptPicture) {
    // The world background scene is loaded again for each stage and retry: new objects, the same picture.
    m_back->SetCacheStatic(true);
    Frame();
    // This frame draws the backdrop sprites and fills the kept picture. The next one shows that
    // picture, so it needs fewer draw calls.
    const int drawing = m_render->stats().drawCalls;
    Frame();
    const auto before = m_pixels;
    const int showing = m_render->stats().drawCalls;
    EXPECT_LT(showing, drawing);
    DestroyBackdrop();
    BuildBackdrop();
    // The setting went away with the old camera, so the new one needs it again.
    m_back->SetCacheStatic(true);
    Frame();
    // An equal count means the kept picture outlived its camera and was matched to the new objects
    // by what they show.
    EXPECT_EQ(m_render->stats().drawCalls, showing) << "drawn again although nothing changed";
    EXPECT_EQ(MaxDifference(m_pixels, before), 0);
    // Built again somewhere else: drawn again, and right.
    DestroyBackdrop();
    BuildBackdrop();
    m_back->SetCacheStatic(true);
    m_backdrops[1]->entity().transform().SetPosition({2.f, 0.f, 0.f});
    Frame();
    EXPECT_GT(m_render->stats().drawCalls, showing);
    const auto shown = m_pixels;
    EXPECT_LE(MaxDifference(shown, OneCameraPicture()), 2);
}

TEST_F(ComposeFixture, ClearFlagsDecideWhatALowerCameraLeaves) {
    m_back->SetCacheStatic(true);
    const glm::vec2 away(-6.f, 3.f);  // backdrop only, no stage sprite
    struct Case {
        engine::Camera::ClearFlags flags;
        bool backdropShows;
    };
    for (const Case& c : {Case{engine::Camera::ClearFlags::Depth, true}, Case{engine::Camera::ClearFlags::Nothing, true},
                          Case{engine::Camera::ClearFlags::SolidColor, false}}) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        m_camera->SetClearFlags(c.flags);
        Frame();
        const Rgba p = PixelAtWorld(away);
        // Green above 60 marks the backdrop at this point; the stage camera's own clear colour has
        // to stay at or below that.
        EXPECT_EQ(p.g > 60, c.backdropShows) << p.r << " " << p.g << " " << p.b;
    }
}

TEST_F(ComposeFixture, LiveParticlesInACachedCameraStillMove) {
    m_back->SetCacheStatic(true);
    engine::Entity* e = m_engine->CreateEntity("motes");
    e->SetLayer(kBackdropLayer);
    auto* ps = e->AddComponent<engine::ParticleSystem>();
    ps->m_StartSpeed = {3.f, 3.f, false};
    ps->m_StartSize = {0.6f, 0.6f, false};
    ps->m_SortingOrder = 10;
    ps->Play();
    m_engine->RunFrames(10);
    Frame();
    const auto first = m_pixels;
    Frame();
    // The limit is ten times the 2 allowed for equal pictures elsewhere, so rounding cannot pass
    // for movement.
    EXPECT_GT(MaxDifference(first, m_pixels), 20) << "a kept picture would freeze the particles";
}

TEST_F(ComposeFixture, ListsAfterAKeptPictureRunEveryFrameAndReadIt) {
    // A pass after the backdrop's sprites doubles the picture under a square that moves every frame.
    m_back->SetCacheStatic(true);
    auto list = std::make_shared<engine::CommandList>();
    engine::Material doubled("shaders/2DLighting/PictureLight");
    doubled.SetFloat("_Opaque", 1.f);
    doubled.SetVector("_PictureFloor", {0.5f, 0.5f, 0.5f, 0.f});  // no light map: picture / 0.5
    m_back->AddCommandList(list, engine::Camera::ListPoint::AfterSprites);
    // Adding a list must not switch the keeping off, or the comparisons below would prove nothing.
    ASSERT_TRUE(m_back->keepsPicture());
    const float xs[] = {-6.f, -2.f, 3.f};  // backdrop only, away from the stage's sprite
    Frame();
    std::vector<Rgba> plain;
    // Taken while the list is still empty, so these are the undoubled colours.
    for (float x : xs) plain.push_back(PixelAtWorld({x, 3.f}));
    for (std::size_t i = 0; i < std::size(xs); ++i) {
        SCOPED_TRACE(xs[i]);
        // The camera holds the same list, so recording it anew is enough. Without clearing, the
        // earlier squares would be drawn again.
        list->Clear();
        list->DrawQuad(glm::translate(glm::mat4(1.f), {xs[i], 3.f, 0.f}), doubled);
        Frame();
        EXPECT_EQ(m_render->stats().sprites, 1) << "only the stage's sprite is drawn; the backdrop is kept";
        for (std::size_t j = 0; j < std::size(xs); ++j) {
            // Under the square the picture doubled; elsewhere, including where it was last frame, as kept.
            const Rgba p = PixelAtWorld({xs[j], 3.f});
            // A blue of 90 must read 180 under the square, while a green of 200 stops at 255. When
            // the square moves on, the old spot must read 90 again, which shows that the list did
            // not write into the kept picture.
            const int k = i == j ? 2 : 1;
            EXPECT_NEAR(p.g, std::min(255, plain[j].g * k), 3) << j;
            EXPECT_NEAR(p.b, std::min(255, plain[j].b * k), 3) << j;
        }
    }
    m_back->RemoveCommandList(list);
}

TEST_F(RenderFixture, OpaqueTexturesStillBlendUnderATranslucentTint) {
    // An opaque image drawn without blending must still honour a renderer colour below full alpha.
    const std::string green = WriteSolidPng(m_dir.File("green.png"), 100, 100, {0, 255, 0, 255});
    const std::string red = WriteSolidPng(m_dir.File("red.png"), 100, 100, {255, 0, 0, 255});
    AddSprite("under", green, {0.f, 0.f, 0.f})->entity().transform().SetLocalScale({4.f, 4.f, 1.f});
    engine::SpriteRenderer* over = AddSprite("over", red, {0.f, 0.f, 0.f});
    over->SetSortingOrder(1);
    // Half of red over green gives 0.5 * 255, about 128, in both channels. Without blending the
    // red would hide the green.
    over->SetColor(engine::Color(1.f, 1.f, 1.f, 0.5f));
    Frame();
    const Rgba p = PixelAtWorld({0.f, 0.f});
    EXPECT_NEAR(p.r, 128, 4);
    EXPECT_NEAR(p.g, 128, 4);
    over->SetColor(engine::Color::White());
    Frame();
    EXPECT_GT(PixelAtWorld({0.f, 0.f}).r, 250);
    EXPECT_LT(PixelAtWorld({0.f, 0.f}).g, 5);
}
