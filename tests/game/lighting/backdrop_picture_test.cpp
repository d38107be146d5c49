// The forest's lit backdrop kept as one picture with its moving lights put onto it afterwards, against the
// same frame drawn layer by layer through the light map: read back from offscreen frames.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/game_types.hpp"
#include "game/lighting/light_settings_2d.hpp"
#include "game/lighting/light_source.hpp"
#include "game/lighting/shadow_controller.hpp"
#include "game/progress/scenes.hpp"
#include "support/temp_dir.hpp"

namespace {

using ozla::ShadowController;

constexpr int kW = 960, kH = 540;

struct Difference {
    int worst = 0;       // largest channel difference
    double mean = 0.0;   // mean channel difference
    int beyond = 0;      // pixels with a channel more than 3 apart
};

Difference Compare(const std::vector<std::uint8_t>& _a, const std::vector<std::uint8_t>& _b) {
    Difference d;
    if (_a.size() != _b.size() || _a.empty()) return {256, 256.0, 1 << 30};
    std::uint64_t sum = 0;
    for (std::size_t p = 0; p < _a.size(); p += 4) {
        int pixel = 0;
        for (std::size_t c = 0; c < 3; ++c) pixel = std::max(pixel, std::abs(int(_a[p + c]) - int(_b[p + c])));
        for (std::size_t c = 0; c < 3; ++c) sum += std::uint64_t(std::abs(int(_a[p + c]) - int(_b[p + c])));
        d.worst = std::max(d.worst, pixel);
        if (pixel > 3) ++d.beyond;
    }
    d.mean = double(sum) / double(_a.size() / 4 * 3);
    return d;
}

class ForestBackdrop : public ::testing::Test {
protected:
    /// A lockstep engine with an offscreen renderer; false (the test skips) without a GL context.
    bool Start(const std::string& _data = "data") {
        ozla::RegisterAllTypes();
        m_engine = std::make_unique<engine::Engine>(engine::EngineConfig{.assetPath = ozla_test::AssetDir(), .dataPath = m_dir.File(_data),
                                                                         .lockstep = true, .headless = true});
        auto system = engine::RenderSystem::Create({.mode = engine::RenderSettings::Offscreen, .width = kW, .height = kH});
        if (system->mode() != engine::RenderSettings::Offscreen) return false;
        m_render = m_engine->AddSystem(std::move(system));
        return true;
    }

    ShadowController* Controller() const {
        engine::Entity* e = m_engine->Find("Lighting");
        return e ? e->GetComponent<ShadowController>() : nullptr;
    }

    std::vector<std::uint8_t> Frame() {
        m_engine->RunFrames(1);
        std::vector<std::uint8_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(m_render->ReadFrame(pixels, w, h));
        return pixels;
    }

    void TearDown() override { engine::Time::SetTimeScale(1.f); }

    ozla_test::TempDir m_dir;
    std::unique_ptr<engine::Engine> m_engine;
    engine::RenderSystem* m_render = nullptr;
};

TEST_F(ForestBackdrop, TheKeptPictureUnderItsLightsMatchesTheLayersLitOneByOne) {
    if (!Start()) GTEST_SKIP() << "no offscreen GL context here";
    ASSERT_TRUE(m_engine->scenes().LoadScene("Bosque"));
    ShadowController* controller = Controller();
    ASSERT_TRUE(controller);
    m_engine->RunFrames(3);
    engine::Time::SetTimeScale(0.f);  // the lights float with game time: hold them for the pair of frames
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera && camera->cacheStatic());

    struct Case {
        const char* what;
        void (*change)(engine::Engine&);
    } cases[] = {
        {"as loaded", [](engine::Engine&) {}},
        {"a light moved", [](engine::Engine& _e) { _e.Find("Light 3")->transform().SetPosition({-1.f, -2.f, 0.f}); }},
        {"a light switched off", [](engine::Engine& _e) { _e.Find("Light 1")->GetComponent<ozla::LightSource>()->on = false; }},
        {"a layer scrolled", [](engine::Engine& _e) { _e.Find("Backdrop_mid")->transform().SetPosition({0.6f, 0.f, 0.f}); }},
        {"another shadow colour", [](engine::Engine& _e) { _e.Find("Lighting")->GetComponent<ShadowController>()->shadowColor = {153 / 255.f, 102 / 255.f, 178 / 255.f, 1.f}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*m_engine);
        controller->pictureLight = false;
        Frame();
        const auto layered = Frame();
        controller->pictureLight = true;
        const auto kept = Frame();
        const Difference d = Compare(kept, layered);
        EXPECT_LE(d.worst, 6);
        EXPECT_LT(d.mean, 0.1);
        EXPECT_LT(d.beyond, kW * kH / 1000);
        // Kept: a second frame draws no backdrop sprite, only the copy and the lights' squares.
        Frame();
        EXPECT_EQ(m_render->stats().sprites, 0);
    }
    // The lit layers really are lit: the same picture unlit differs.
    controller->SetEnabled(false);
    const auto unlit = Frame();
    controller->SetEnabled(true);
    Frame();
    EXPECT_GT(Compare(unlit, Frame()).mean, 10.0);
}

TEST_F(ForestBackdrop, ABackdropItCannotBringUpTheSameWayIsLitLayerByLayer) {
    if (!Start()) GTEST_SKIP() << "no offscreen GL context here";
    ASSERT_TRUE(m_engine->scenes().LoadScene("Bosque"));
    ShadowController* controller = Controller();
    ASSERT_TRUE(controller);
    m_engine->RunFrames(3);
    auto layersLit = [&] {
        m_engine->RunFrames(1);
        return m_engine->Find("Backdrop_sky")->GetComponent<engine::SpriteRenderer>()->material().shader() == ozla::LightSettings2D::kBlendShader;
    };
    EXPECT_FALSE(layersLit());
    struct Case {
        const char* what;
        void (*apply)(engine::Engine&, bool);
    } cases[] = {
        // The additive blend lifts each layer by its own colour: not a multiply of their picture.
        {"additive blend", [](engine::Engine& _e, bool _on) {
             _e.Find("Lighting")->GetComponent<ShadowController>()->blendMode =
                 _on ? ShadowController::ShadowBlendMode::Additive : ShadowController::ShadowBlendMode::Multiplicative;
         }},
        {"layers of two ambients", [](engine::Engine& _e, bool _on) { _e.Find("Backdrop_far")->GetComponent<ozla::LightSettings2D>()->Ambient = _on ? 0.5f : 0.f; }},
        {"an unlit sprite among the layers", [](engine::Engine& _e, bool _on) { _e.Find("Backdrop_mid")->GetComponent<ozla::LightSettings2D>()->RecieveShadows = !_on; }},
        {"a black shadow colour", [](engine::Engine& _e, bool _on) {
             _e.Find("Lighting")->GetComponent<ShadowController>()->shadowColor = _on ? engine::Color{0.f, 0.f, 0.f, 1.f} : engine::Color{0x7d / 255.f, 0x8a / 255.f, 0xa0 / 255.f, 1.f};
         }},
        {"a camera that keeps nothing", [](engine::Engine&, bool _on) { engine::Camera::main()->SetCacheStatic(!_on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.apply(*m_engine, true);
        EXPECT_TRUE(layersLit());
        c.apply(*m_engine, false);
        EXPECT_FALSE(layersLit());
    }
}

TEST_F(ForestBackdrop, AForestStageThroughTheFlowShowsTheSamePictureEitherWay) {
    // Two runs of the same lockstep frames, one drawing the layers lit one by one through a light map of the
    // screen's size: the pictures agree.
    std::vector<std::uint8_t> pictures[2];
    for (int run = 0; run < 2; ++run) {
        // Each run its own fresh save: the second must not find the first one's progress.
        if (!Start("run" + std::to_string(run))) GTEST_SKIP() << "no offscreen GL context here";
        ASSERT_TRUE(m_engine->scenes().LoadScene("ThingsToLoad"));
        ASSERT_TRUE(ozla::Scenes::sharedInstance && ozla::Scenes::sharedInstance->LoadWorld(8, 0));
        for (int frame = 0; frame < 40; ++frame) {
            if (ShadowController* c = Controller()) {
                c->pictureLight = run == 1;
                if (run == 0) c->lightMapDivisor = 1;
            }
            m_engine->RunFrames(1);
        }
        pictures[run] = Frame();
        m_render = nullptr;
        m_engine.reset();
    }
    const Difference d = Compare(pictures[1], pictures[0]);
    EXPECT_LE(d.worst, 6);
    EXPECT_LT(d.mean, 0.1);
    EXPECT_LT(d.beyond, kW * kH / 1000);
}

}  // namespace
