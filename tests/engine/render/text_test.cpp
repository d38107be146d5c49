/*
 * Exercises text measuring and drawing from both ends. The first test starts a headless engine and
 * compares the sizes Measure returns with sums built from LineHeight, so no expected number
 * depends on the font's exact metrics. The second renders real textures, checks when a texture is
 * reused, then draws one and reads the pixels back.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/render/texture.hpp"
#include "render_fixture.hpp"

using namespace render_test;
using engine::TextRenderer;
using engine::TextStyle;

TEST(TextMeasure, WrapsLinesAndSpacesThemWithoutGL) {
    ozla_test::TempDir dir;
    engine::EngineConfig cfg;
    cfg.assetPath = ozla_test::AssetDir();
    cfg.dataPath = dir.File("data");
    cfg.lockstep = cfg.headless = true;
    engine::Engine eng(cfg);
    TextStyle style;
    style.size = 24;
    const glm::ivec2 one = TextRenderer::Measure("The owl looks down", style);
    ASSERT_GT(one.x, 50) << "the font must be in the asset folder: fonts/DejaVuSans.ttf";
    const int line = TextRenderer::LineHeight(style);
    EXPECT_EQ(one.y, TextRenderer::Measure("Ag", style).y);

    const int word = TextRenderer::Measure("feather", style).x;
    // One word fits with 5 pixels to spare and two cannot, so the break has to fall between them;
    // the width check below then shows that the space at the break is not counted.
    style.wrapWidth = word + 5;
    const glm::ivec2 wrapped = TextRenderer::Measure("feather feather", style);
    EXPECT_EQ(wrapped.x, word);
    EXPECT_EQ(wrapped.y, line + one.y) << "two lines";
    EXPECT_EQ(TextRenderer::Measure("feather\nfeather", TextStyle{.size = 24}).y, wrapped.y) << "a newline breaks too";

    style.lineSpacing = 2.f;
    // Spacing stretches only the step from one line to the next: the last line still adds its
    // plain height, hence 2 * line and not 2 * (line + one.y).
    EXPECT_EQ(TextRenderer::Measure("feather feather", style).y, 2 * line + one.y);

    style = TextStyle{};
    style.font = "fonts/no-such-font.ttf";
    // Has to exist before the calls below, since it is their message it looks for.
    engine::LogCapture log;
    EXPECT_EQ(TextRenderer::Measure("x", style), glm::ivec2(0));
    EXPECT_EQ(TextRenderer::Render("x", style).texture, nullptr);
    EXPECT_TRUE(log.Contains("no-such-font.ttf"));
}

TEST_F(RenderFixture, RenderedTextIsCachedAndDrawnOnScreen) {
    TextStyle style;
    style.size = 40;
    style.align = engine::TextAlign::Center;
    const auto a = TextRenderer::Render("Ozla", style);
    ASSERT_NE(a.texture, nullptr);
    EXPECT_NE(a.texture->handle(), 0u);
    EXPECT_EQ(a.size, TextRenderer::Measure("Ozla", style));
    EXPECT_EQ(TextRenderer::Render("Ozla", style).texture, a.texture) << "same text and style: cached";
    const auto b = TextRenderer::Render("Ozla!", style);
    EXPECT_NE(b.texture, a.texture);
    EXPECT_EQ(TextRenderer::Render("Ozla", style).texture, a.texture) << "a change renders only the new text";
    style.color = engine::Color(1.f, 0.f, 0.f, 1.f);
    EXPECT_NE(TextRenderer::Render("Ozla", style).texture, a.texture) << "the colour is part of the key";

    m_render->DrawScreenQuad({100.f, 100.f, float(a.size.x), float(a.size.y)}, a.texture, {0.f, 0.f, 1.f, 1.f}, engine::Color::White());
    Frame();
    int lit = 0;
    for (int y = 100; y < 100 + a.size.y; ++y)
        for (int x = 100; x < 100 + a.size.x; ++x) lit += PixelAt(x, y).r > 128 ? 1 : 0;
    EXPECT_GT(lit, 100) << "glyph pixels show";
    EXPECT_LT(lit, a.size.x * a.size.y / 2) << "and not a filled box";
    // A point outside the quad stays dark, so the bright pixels counted above come from the text
    // and not from the background.
    EXPECT_LT(PixelAt(50, 50).r, 10);
    // Screen quads last one frame.
    Frame();
    EXPECT_LT(PixelAt(100 + a.size.x / 2, 100 + a.size.y / 2).r + PixelAt(110, 110).r, 20);
}
