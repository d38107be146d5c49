#include <gtest/gtest.h>
#include <stb_image.h>

#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/command_list.hpp"
#include "engine/render/render_target.hpp"
#include "render_fixture.hpp"

using namespace render_test;

TEST_F(RenderFixture, ScreenAndWorldPointsConvertBothWaysWithAViewport) {
    m_camera->transform().SetPosition({10.f, -4.f, -10.f});
    const glm::vec4 rects[] = {{0.f, 0.f, 1.f, 1.f}, {0.25f, 0.1f, 0.5f, 0.8f}};
    for (const glm::vec4& r : rects) {
        m_camera->SetRect(r);
        const glm::vec4 px = m_camera->pixelRect();
        // The viewport's centre looks at the camera's position; its top edge is orthographicSize above.
        const glm::vec3 centre = m_camera->ScreenToWorldPoint({px.x + px.z / 2, px.y + px.w / 2, 10.f});
        EXPECT_NEAR(centre.x, 10.f, 1e-3f);
        EXPECT_NEAR(centre.y, -4.f, 1e-3f);
        EXPECT_NEAR(centre.z, 0.f, 1e-3f);
        EXPECT_NEAR(m_camera->ScreenToWorldPoint({px.x, px.y + px.w, 0.f}).y, 1.f, 1e-3f);
        const glm::vec3 world(11.5f, -2.25f, 0.f);
        const glm::vec3 back = m_camera->ScreenToWorldPoint(m_camera->WorldToScreenPoint(world));
        EXPECT_NEAR(back.x, world.x, 1e-3f);
        EXPECT_NEAR(back.y, world.y, 1e-3f);
    }
}

TEST_F(RenderFixture, ScreenshotRowsRunTopDown) {
    // Red sprite near the top of the view, nothing at the bottom.
    const std::string red = WriteSolidPng(m_dir.File("red.png"), 100, 100, {255, 0, 0, 255});
    AddSprite("top", red, {0.f, 4.f, 0.f});
    const std::string shot = m_dir.File("shot.png");
    ASSERT_TRUE(m_render->RequestScreenshot(shot));
    Frame();
    int w = 0, h = 0, comp = 0;
    stbi_uc* img = stbi_load(shot.c_str(), &w, &h, &comp, 4);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    auto at = [&](int _x, int _y) { return img[(std::size_t(_y) * std::size_t(w) + std::size_t(_x)) * 4]; };
    // World y 4 with half-height 5 lies a tenth of the height below the top edge.
    EXPECT_GT(at(w / 2, h / 10), 200);
    EXPECT_LT(at(w / 2, h - h / 10), 20);
    stbi_image_free(img);
}

TEST_F(RenderFixture, CameraDrawsIntoATargetThatAScreenPassShows) {
    const std::string green = WriteSolidPng(m_dir.File("green.png"), 100, 100, {0, 255, 0, 255});
    AddSprite("g", green, {0.f, 0.f, 0.f})->entity().transform().SetLocalScale({20.f, 20.f, 1.f});
    auto target = engine::RenderTarget::Create(64, 64);
    m_camera->SetTargetTexture(target);
    // Without a pass, the screen shows nothing of the camera.
    Frame();
    EXPECT_LT(PixelAt(kWidth / 2, kHeight / 2).g, 10);

    auto pass = std::make_shared<engine::CommandList>();
    engine::Material tint;  // plain sprite shader, halved green
    tint.SetColor("_Color", engine::Color(1.f, 0.5f, 1.f, 1.f));
    pass->Blit(target->texture(), nullptr, tint);
    m_render->AddCommandList(pass);
    Frame();
    EXPECT_NEAR(PixelAt(kWidth / 2, kHeight / 2).g, 128, 4);
    EXPECT_NEAR(PixelAt(3, 3).g, 128, 4);

    m_render->RemoveCommandList(pass);
    Frame();
    EXPECT_LT(PixelAt(kWidth / 2, kHeight / 2).g, 10);
}
