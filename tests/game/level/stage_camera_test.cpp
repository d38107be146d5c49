// The stage camera: how the view follows her (a table of situations), the upright column of a vertical stage, and
// the world background's camera given back when the stage goes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/entity.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "game/level/stage_camera.hpp"
#include "game/progress/level_properties.hpp"
#include "level_fixture.hpp"

namespace {

using engine::Bounds2D;
using ozla::StageCamera;
using ozla::ViewFollow;

// Her body (0.5 wide, 1.125 tall) standing with her feet at (x, feet).
Bounds2D Body(float _x, float _feet) { return {{_x - 0.25f, _feet}, {_x + 0.25f, _feet + 1.125f}}; }

ViewFollow AtRest() {
    ViewFollow f;
    f.Reset({0.f, 0.f}, {16.f / 9.f * 5.f, 5.f});
    return f;
}

glm::vec2 Follow(ViewFollow& _f, glm::vec2 _camera, const Bounds2D& _body, bool _grounded, int _frames, float _dt = level_test::kStep) {
    for (int i = 0; i < _frames; ++i) _camera = _f.Step(_camera, _body, _grounded, _dt);
    return _camera;
}

TEST(ViewFollowTest, KeepsHerInViewAndRestsWhereTheStageSetIt) {
    struct Case {
        const char* name;
        const Bounds2D* before;  // where she stood (on the ground) for two seconds first, if anywhere
        Bounds2D body;
        bool grounded;
        float right;        // the stage's right end (its left end is the view's)
        glm::vec2 expect;   // camera after two more seconds
    };
    const float w = 16.f / 9.f * 5.f;
    const Bounds2D ledge = Body(0, 3), farRight = Body(13, -3.5f);
    const float raised = 3 + 1.125f + 2 - 5;  // her head keeps its room on the ledge
    const Case cases[] = {
        {"on the floor: at rest", nullptr, Body(-6, -3.5f), true, w, {0, 0}},
        {"on a high ledge: the view rises", nullptr, ledge, true, w, {0, raised}},
        {"back on the floor: down to rest", &ledge, Body(0, -3.5f), true, w, {0, 0}},
        {"in the air lower down: a raised view does not sink", &ledge, Body(0, 0.5f), false, w, {0, raised}},
        {"in the air with her feet near the bottom: it sinks", &ledge, Body(0, -3), false, w, {0, -3 - 1.5f + 5}},
        {"falling below the rest view: not followed", nullptr, Body(0, -9), false, w, {0, 0}},
        {"near a side of a stage no wider than the view: no sideways move", nullptr, Body(8.4f, -3.5f), true, w, {0, 0}},
        {"a wider stage: the view follows her to its edge", nullptr, farRight, true, 14, {14 - w, 0}},
        {"a wider stage, back in the middle: sideways to rest", &farRight, Body(0, -3.5f), true, 14, {0, 0}},
    };
    for (const Case& c : cases) {
        ViewFollow f = AtRest();
        f.SetExtent(-w, c.right);
        glm::vec2 cam{0, 0};
        if (c.before) cam = Follow(f, cam, *c.before, true, 120);
        const glm::vec2 got = Follow(f, cam, c.body, c.grounded, 120);
        EXPECT_NEAR(got.x, c.expect.x, 1e-3f) << c.name;
        EXPECT_NEAR(got.y, c.expect.y, 1e-3f) << c.name;
    }
}

TEST(ViewFollowTest, NoEasingLetsHerHeadOutAndTheEasingIgnoresTheFrameRate) {
    // A rise of 3 units in one frame: the easing alone would leave her head out; the edge holds it in.
    ViewFollow f = AtRest();
    const Bounds2D high = Body(0, 5.5f);
    const glm::vec2 after = f.Step({0, 0}, high, false, level_test::kStep);
    EXPECT_GE(after.y + 5.f, high.max.y + f.edge - 1e-4f);

    // Settling down from a raised view: one second at 60 or at 30 frames a second ends in the same place.
    ViewFollow a = AtRest(), b = AtRest();
    const glm::vec2 at60 = Follow(a, {0, 1}, Body(0, -3.5f), true, 60, 1.f / 60.f);
    const glm::vec2 at30 = Follow(b, {0, 1}, Body(0, -3.5f), true, 30, 1.f / 30.f);
    EXPECT_NEAR(at60.y, at30.y, 1e-4f);
    EXPECT_NEAR(at60.y, std::exp(-a.ease), 1e-4f);
    // A stopped game (time scale 0) holds the view.
    EXPECT_EQ(a.Step({0, 1}, Body(0, -3.5f), true, 0.f), glm::vec2(0, 1));
}

TEST(StageCameraTest, PortraitColumnFitsEveryScreen) {
    struct Case {
        int w, h;
        glm::vec4 rect;
    };
    const Case cases[] = {
        {1920, 1080, {(1.f - 0.31640625f) / 2.f, 0.f, 0.31640625f, 1.f}},  // pillarboxed on a landscape window
        {1080, 1920, {0.f, 0.f, 1.f, 1.f}},                                 // a phone held upright: the whole screen
        {1080, 2400, {0.f, 0.1f, 1.f, 0.8f}},                               // a taller phone: bars above and below
    };
    for (const Case& c : cases) {
        const glm::vec4 r = StageCamera::PortraitRect(c.w, c.h);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], c.rect[i], 1e-5f) << c.w << "x" << c.h << " [" << i << "]";
    }
}

// The world background (its camera below the stage's, as the game's background scenes have it) and a stage.
const char* kBackground = R"({"entities": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
    {"type": "Camera", "fields": {"m_OrthographicSize": 5, "m_Depth": -1}}]}]})";

std::string StageScene(bool _vertical) {
    return std::string(R"({"entities": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
    {"type": "Camera", "fields": {"m_OrthographicSize": 5, "m_ClearFlags": "Depth"}}, {"type": "StageCamera"}]},
  {"id": 2, "name": "Stage", "components": [{"type": "LevelProperties", "fields": {"m_IsVertical": )") +
           (_vertical ? "true" : "false") + R"(}}]}]})";
}

TEST(StageCameraTest, AVerticalStageShowsAnUprightColumnAndGivesTheBackdropItsViewBack) {
    level_test::LevelWorld world;
    engine::Screen::SetSize(1920, 1080);
    auto& scenes = world.engine().scenes();
    engine::Scene* background = scenes.LoadSceneFromText("Background", kBackground);
    engine::Camera* backdrop = engine::Camera::mainIn(background);
    ASSERT_NE(backdrop, nullptr);

    for (const bool vertical : {true, false}) {
        engine::Scene* stage = scenes.LoadSceneFromText("Stage", StageScene(vertical));
        world.Frames(2);
        engine::Camera* cam = engine::Camera::mainIn(stage);
        ASSERT_NE(cam, nullptr);
        const Bounds2D view = StageCamera::ViewBox(*cam);
        const glm::vec4 column = StageCamera::PortraitRect(1920, 1080);
        if (vertical) {
            EXPECT_NEAR(view.size().x, 10.f, 1e-3f);
            EXPECT_NEAR(view.size().y, 10.f * 16.f / 9.f, 1e-3f);
            EXPECT_EQ(cam->rect(), column);
            EXPECT_EQ(backdrop->rect(), column);
            // The stage's own measures stay those it is laid out with: the fall limit one unit below the view.
            EXPECT_NEAR(ozla::LevelProperties::downPosition(), -5.f * 16.f / 9.f, 1e-4f);
            EXPECT_NEAR(ozla::LevelProperties::CameraHalfHeight(), 5.f, 1e-4f);
        } else {
            EXPECT_NEAR(view.size().x, 10.f * 16.f / 9.f, 1e-3f);
            EXPECT_NEAR(view.size().y, 10.f, 1e-3f);
            EXPECT_EQ(cam->rect(), glm::vec4(0, 0, 1, 1));
            EXPECT_NEAR(ozla::LevelProperties::downPosition(), -5.f, 1e-4f);
        }
        scenes.UnloadSceneAsync(stage);
        world.Frames(2);
        // The background outlives its stages: it gets its whole view back.
        EXPECT_EQ(backdrop->rect(), glm::vec4(0, 0, 1, 1)) << "after the " << (vertical ? "vertical" : "horizontal") << " stage";
        EXPECT_FLOAT_EQ(backdrop->orthographicSize(), 5.f);
    }
}

}  // namespace
