#include <cstdint>
#include <vector>

#include "engine/anim/anim_property_binder.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/ui/ui_particles.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using ui_test::Place;
using ui_test::UiFixture;

namespace {

struct Px {
    int r, g, b;
};

// A 640 x 360 offscreen surface: canvas scale 1/3 of the 1920 x 1080 reference.
class UiRenderTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RenderSettings rs;
        rs.mode = RenderSettings::Offscreen;
        rs.width = 640;
        rs.height = 360;
        auto system = RenderSystem::Create(rs);
        if (system->mode() != RenderSettings::Offscreen) GTEST_SKIP() << "no offscreen GL context here (SDL_VIDEODRIVER=offscreen on Mesa is needed)";
        m_render = m_engine->AddSystem(std::move(system));
    }
    void Draw() {
        Frame();
        ASSERT_TRUE(m_render->ReadFrame(m_pixels, m_w, m_h));
    }
    // Screen pixel, y up from the bottom.
    Px At(int _x, int _y) const {
        const std::size_t i = (std::size_t(m_h - 1 - _y) * std::size_t(m_w) + std::size_t(_x)) * 4;
        return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
    }
    // Brightest red channel inside a screen rectangle.
    int MaxRed(int _x0, int _y0, int _x1, int _y1) const {
        int m = 0;
        for (int y = _y0; y < _y1; ++y)
            for (int x = _x0; x < _x1; ++x) m = std::max(m, At(x, y).r);
        return m;
    }
    RenderSystem* m_render = nullptr;
    std::vector<std::uint8_t> m_pixels;
    int m_w = 0, m_h = 0;
};

}  // namespace

TEST_F(UiRenderTest, FadingAnImageAndATextShowsInTheFrame) {
    Entity* canvas = MakeCanvas();
    // Left half: a red image. Right half: white text on nothing.
    Entity* img = MakeUi("Image", canvas, {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    img->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    Entity* label = MakeUi("Label", canvas, {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(200);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetText("OZLA");
    Draw();
    EXPECT_GT(At(160, 180).r, 250);
    EXPECT_LT(At(160, 180).g, 5);
    const int textFull = MaxRed(330, 100, 630, 260);
    EXPECT_GT(textFull, 200) << "the text is drawn";
    EXPECT_LT(At(330, 10).r, 5) << "and only where its glyphs are";

    // Through the animator's property channel, as a clip curve would write it.
    const int alpha = AnimPropertyBinder::Id("alpha");
    ASSERT_TRUE(AnimPropertyBinder::HasSetter(alpha));
    AnimPropertyBinder::Apply(alpha, *img, 0.5f);
    AnimPropertyBinder::Apply(alpha, *label, 0.5f);
    const std::uint64_t renders = UiSystem::textRenders();
    Draw();
    EXPECT_NEAR(At(160, 180).r, 128, 6) << "half faded over black";
    EXPECT_NEAR(MaxRed(330, 100, 630, 260), textFull / 2, 8);
    EXPECT_EQ(UiSystem::textRenders(), renders) << "a fade never re-renders the text";

    img->GetComponent<Image>()->SetAlpha(0.f);
    text->SetAlpha(0.f);
    Draw();
    EXPECT_LT(At(160, 180).r, 3);
    EXPECT_LT(MaxRed(330, 100, 630, 260), 3);
}

TEST_F(UiRenderTest, OutlineDrawsAroundTheGraphicAndHierarchyOrderStacks) {
    Entity* canvas = MakeCanvas();
    Entity* box = MakeUi("Box", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}});
    box->AddComponent<Image>()->SetColor({0, 0, 1, 1});
    auto* outline = box->AddComponent<Outline>();
    outline->SetEffectColor({1, 0, 0, 1});
    outline->SetEffectDistance({30, 30});  // 10 screen pixels
    Entity* top = MakeUi("Top", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60}});
    top->AddComponent<Image>()->SetColor({0, 1, 0, 1});
    Draw();
    // Box: 100 px square centred at (320, 180), i.e. x 270..370.
    EXPECT_GT(At(300, 200).b, 250) << "the graphic over its outline";
    EXPECT_GT(At(375, 200).r, 250) << "outline beyond the right edge";
    EXPECT_LT(At(385, 200).r, 5) << "but only by the distance";
    EXPECT_GT(At(320, 180).g, 250) << "a later sibling draws on top";
    top->transform().SetSiblingIndex(0);
    Draw();
    EXPECT_GT(At(320, 180).b, 250) << "moved first, it goes under";
    box->SetActive(false);
    Draw();
    EXPECT_GT(At(320, 180).g, 250);
    EXPECT_LT(At(300, 200).b, 5) << "an inactive subtree is not drawn";
}

TEST_F(UiRenderTest, AnImageMaterialDrivesTheDissolveShader) {
    // The full-screen overlay: its shader sees canvas units from the centre, so offsets of +-1500 sweep it all.
    Entity* canvas = MakeCanvas();
    Entity* overlay = MakeUi("Overlay", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* img = overlay->AddComponent<Image>();
    img->SetColor({1, 1, 1, 1});
    img->material().SetShader("shaders/dissolve");
    img->material().SetFloat("_DissolveMaskInvert", 1.f);
    img->material().SetFloat("_DissolveMaskOffset", -1500.f);
    Draw();
    EXPECT_GT(At(20, 180).r, 250);
    EXPECT_GT(At(620, 180).r, 250) << "covering the screen";
    img->material().SetFloat("_DissolveMaskOffset", 0.f);
    Draw();
    EXPECT_LT(At(20, 180).r, 5) << "the part below the offset is gone";
    EXPECT_GT(At(620, 180).r, 250);
    img->material().SetFloat("_DissolveMaskOffset", 1500.f);
    Draw();
    EXPECT_LT(At(620, 180).r, 5) << "clear";
}

TEST_F(UiRenderTest, AChangedTextRendersOnlyItself) {
    Entity* canvas = MakeCanvas();
    std::vector<Text*> texts;
    for (int i = 0; i < 5; ++i) {
        Entity* e = MakeUi("T" + std::to_string(i), canvas, {{0, 0}, {0, 0}, {0, 0}, {0.f, 200.f * i}, {600, 150}});
        auto* t = e->AddComponent<Text>();
        t->SetFontSize(60);
        t->SetText("label " + std::to_string(i));
        texts.push_back(t);
    }
    Draw();
    const std::uint64_t start = UiSystem::textRenders();
    Draw();
    EXPECT_EQ(UiSystem::textRenders(), start) << "unchanged texts are not rendered again";
    texts[2]->SetText("changed");
    Draw();
    EXPECT_EQ(UiSystem::textRenders(), start + 1);
    texts[3]->SetColor({1, 1, 0, 1});
    texts[3]->SetText("<b>rich</b> <color=#00ff00>text</color>");
    Draw();
    EXPECT_EQ(UiSystem::textRenders(), start + 2) << "one render for the rich label (its runs together)";
}

TEST_F(UiRenderTest, BestFitShrinksALongTextIntoItsRectangle) {
    Entity* canvas = MakeCanvas();
    Entity* e = MakeUi("Fitted", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100}});
    auto* t = e->AddComponent<Text>();
    t->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMinSize(10);
    t->SetResizeTextMaxSize(90);
    t->SetText("A rather long line for such a small box");
    Draw();
    const int px = t->appliedFontSize();
    EXPECT_LT(px, 30) << "90 canvas units would be 30 pixels here";
    EXPECT_GE(px, 4);
    TextStyle st;
    st.size = px;
    EXPECT_LE(TextRenderer::Measure(t->text(), st).x, 200) << "fits the 200-pixel-wide box";
    st.size = px + 2;
    EXPECT_GT(TextRenderer::Measure(t->text(), st).x, 190) << "and is about as large as fits";
}

TEST_F(UiRenderTest, GalleryScenePlaysWithoutErrors) {
    LogCapture log;
    ASSERT_TRUE(m_engine->scenes().LoadScene("UiGallery"));
    Frame(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (const auto& [level, line] : log.Lines()) ADD_FAILURE() << line;
    EXPECT_NE(m_engine->FindObjectOfType<Slider>(), nullptr);
    EXPECT_NE(m_engine->FindObjectOfType<ScrollRect>(), nullptr);
    EXPECT_NE(m_engine->FindObjectOfType<GridLayoutGroup>(), nullptr);
    EXPECT_NE(m_engine->FindObjectOfType<Outline>(), nullptr);
    EXPECT_GE(m_engine->FindObjectsOfType<Button>().size(), 2u);
    Draw();
    EXPECT_GT(m_render->stats().drawCalls, 0);
}

TEST_F(UiRenderTest, ElementsTurnAboutTheDepthAxisWithTheirChildrenAndSlideByCurves) {
    Entity* canvas = MakeCanvas();
    // A bar 10 px wide and 100 px tall at the screen centre (320, 180), with a child square 60 px above its pivot.
    Entity* bar = MakeUi("Bar", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {30, 300}});
    bar->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    Entity* tip = MakeUi("Tip", bar, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 180}, {30, 30}});
    tip->AddComponent<Image>()->SetColor({0, 1, 0, 1});
    Draw();
    EXPECT_GT(At(320, 220).r, 250);
    EXPECT_GT(At(320, 240).g, 250) << "the child above";
    bar->transform().SetLocalEulerAngles({0.f, 0.f, 90.f});
    Draw();
    EXPECT_LT(At(320, 220).r, 5) << "turned a quarter, the bar lies across";
    EXPECT_GT(At(280, 180).r, 250) << "counter-clockwise: its top now points left";
    EXPECT_GT(At(260, 180).g, 250) << "and the child went round with it";
    EXPECT_LT(At(320, 240).g, 5);

    // The animator's channel for anchored positions moves the element as the layout places it.
    const int x = AnimPropertyBinder::Id("anchoredPosition.x");
    ASSERT_TRUE(AnimPropertyBinder::HasSetter(x));
    bar->transform().SetLocalEulerAngles({0.f, 0.f, 0.f});
    AnimPropertyBinder::Apply(x, *bar, 300.f);  // 100 px right
    Draw();
    EXPECT_EQ(bar->GetComponent<RectTransform>()->anchoredPosition().x, 300.f);
    EXPECT_GT(At(420, 220).r, 250);
    EXPECT_LT(At(320, 220).r, 5);
}

TEST_F(UiRenderTest, ParticlesDrawInsideTheCanvasTintedByTheirGraphic) {
    Entity* canvas = MakeCanvas();
    Entity* glow = MakeUi("Glow", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
    auto* ps = glow->AddComponent<ParticleSystem>();
    ps->m_PlayOnAwake = false;
    ps->m_ShapeRadius = 0.f;
    ps->m_ShapeAngle = 0.f;
    ps->m_StartSpeed = {0.f, 0.f, false};
    ps->m_StartSize = {90.f, 90.f, false};  // 30 px
    ps->m_StartColor = MinMaxColor{};
    auto* ui = glow->AddComponent<UiParticles>();
    EXPECT_TRUE(ps->drawnByCanvas()) << "the cameras leave it to the canvas";
    ps->Emit(1);
    ui->SetColor({0, 1, 0, 1});
    Draw();
    EXPECT_GT(At(320, 180).g, 200) << "the dot's centre";
    EXPECT_LT(At(320, 180).r, 5) << "tinted by the graphic";
    EXPECT_LT(At(360, 180).g, 5) << "no bigger than its size";
    ui->SetAlpha(0.f);
    Draw();
    EXPECT_LT(At(320, 180).g, 5) << "a panel fade fades it too";
}
