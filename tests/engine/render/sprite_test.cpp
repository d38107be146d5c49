/*
 * Checks sprites from their asset files to the screen: placement, pivots, tint, flipping, sorting,
 * batching and atlas pages, and their sizes and scene data without GL. The drawing tests write
 * small images into the fixture's temp folder, add sprites, call Frame and compare pixels at world
 * points with the expected colour. The SpriteMetadata tests use a null renderer or no engine at
 * all and look only at component values. After a sprite is changed, Frame must run again before
 * pixels or draw statistics mean anything.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.hpp"
#include "engine/render/render_types.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/texture_cache.hpp"
#include "render_fixture.hpp"

using namespace render_test;
using engine::Color;

namespace {

// Left half red, right half blue: the atlas regions below pick one each.
Rgba Halves(int _x, int) { return _x < 64 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}; }

// Returns the path of the JSON, to which callers add "#region". At 64 pixels per unit red and blue
// are 1 x 1 unit; wideBlue has its own 32, so its 64 x 32 pixels make 2 x 1 units. Point filtering
// keeps red and blue from blending where they meet.
std::string WriteAtlas(const ozla_test::TempDir& _dir) {
    WritePng(_dir.File("halves.png"), 128, 64, Halves);
    WriteText(_dir.File("halves.json"), R"({"texture": "halves.png", "pixelsPerUnit": 64, "filter": "point",
        "sprites": {"red": {"rect": [0, 0, 64, 64], "pivot": [0, 0]},
                    "blue": {"rect": [64, 0, 64, 64]},
                    "wideBlue": {"rect": [64, 0, 64, 32], "pivot": [0.5, 0], "pixelsPerUnit": 32}}})");
    return _dir.File("halves.json");
}

// Allows a difference of up to 7 in each colour channel; alpha is not compared.
bool IsColor(const Rgba& _p, int _r, int _g, int _b) {
    return std::abs(_p.r - _r) < 8 && std::abs(_p.g - _g) < 8 && std::abs(_p.b - _b) < 8;
}

}  // namespace

TEST_F(RenderFixture, SpriteShowsItsColourWhereItStandsAndNowhereElse) {
    const std::string red = WriteSolidPng(m_dir.File("red.png"), 100, 100, {255, 0, 0, 255});
    AddSprite("red", red, {2.f, 1.f, 0.f});  // 1×1 unit at 100 pixels per unit
    Frame();
    EXPECT_TRUE(IsColor(PixelAtWorld({2.f, 1.f}), 255, 0, 0));
    EXPECT_TRUE(IsColor(PixelAtWorld({2.4f, 1.4f}), 255, 0, 0));
    EXPECT_TRUE(IsColor(PixelAtWorld({2.6f, 1.f}), 0, 0, 0)) << "a 1-unit sprite ends half a unit from its centre";
    EXPECT_TRUE(IsColor(PixelAtWorld({-2.f, -1.f}), 0, 0, 0));
}

TEST_F(RenderFixture, AtlasRegionsPivotsTintFlipAndSortingOrder) {
    const std::string atlas = WriteAtlas(m_dir);
    // Pivot (0,0): the region's bottom-left corner sits on the position.
    AddSprite("red", atlas + "#red", {-4.f, -2.f, 0.f});
    auto* blue = AddSprite("blue", atlas + "#blue", {3.f, 2.f, 0.f});
    // White sprite tinted green drawn over the blue one by its higher order.
    const std::string white = WriteSolidPng(m_dir.File("white.png"), 50, 50, {255, 255, 255, 255});
    // 50 pixels at 100 per unit make half a unit, so this covers x from 2.75 to 3.25 while the
    // blue sprite covers 2.5 to 3.5. The point (3.4, 2.4) therefore shows blue alone.
    auto* tinted = AddSprite("tinted", white, {3.f, 2.f, 0.f});
    tinted->SetColor(Color(0.f, 1.f, 0.f, 1.f));
    tinted->SetSortingOrder(1);
    blue->SetSortingOrder(0);
    Frame();
    EXPECT_TRUE(IsColor(PixelAtWorld({-3.9f, -1.9f}), 255, 0, 0));
    EXPECT_TRUE(IsColor(PixelAtWorld({-3.1f, -1.1f}), 255, 0, 0));
    // Just left of the region's edge at x = -4; a centred pivot would have put red here.
    EXPECT_TRUE(IsColor(PixelAtWorld({-4.1f, -1.5f}), 0, 0, 0));
    EXPECT_TRUE(IsColor(PixelAtWorld({3.f, 2.f}), 0, 255, 0)) << "higher sorting order draws on top";
    EXPECT_TRUE(IsColor(PixelAtWorld({3.4f, 2.4f}), 0, 0, 255)) << "the blue region shows around the half-unit tint";

    tinted->SetSortingOrder(-1);
    Frame();
    EXPECT_TRUE(IsColor(PixelAtWorld({3.f, 2.f}), 0, 0, 255)) << "lower sorting order draws below";

    // Flipping mirrors about the pivot: the red sprite now extends to the left of its position.
    engine::SpriteRenderer* redSr = m_engine->Find("red")->GetComponent<engine::SpriteRenderer>();
    // The pivot is on the left edge, so the sprite moves from x -4..-3 to -5..-4 while its
    // position stays the same.
    redSr->SetFlipX(true);
    Frame();
    EXPECT_TRUE(IsColor(PixelAtWorld({-4.5f, -1.5f}), 255, 0, 0));
    EXPECT_TRUE(IsColor(PixelAtWorld({-3.5f, -1.5f}), 0, 0, 0));
}

TEST_F(RenderFixture, SpritesSharingAnAtlasAndMaterialMergeIntoOneDrawCall) {
    const std::string atlas = WriteAtlas(m_dir);
    for (int i = 0; i < 200; ++i) {
        // A grid of 20 columns and 10 rows, 0.4 units apart: sprite 199 lands in column 19, row 9,
        // at (3.6, 1.6), still inside the view.
        auto* sr = AddSprite("s" + std::to_string(i), atlas + (i % 2 ? "#red" : "#blue"), {float(i % 20) * 0.4f - 4.f, float(i / 20) * 0.4f - 2.f, 0.f});
        sr->SetSortingOrder(i % 3);  // orders interleave, the texture stays the same
    }
    Frame();
    EXPECT_EQ(m_render->stats().sprites, 200);
    // Red and blue are regions of one image, so changing region or sorting order is no reason to
    // break the batch.
    EXPECT_EQ(m_render->stats().drawCalls, 1);

    // A second texture on the middle order splits the sequence: order 0, then order 1 (two textures), then 2.
    const std::string white = WriteSolidPng(m_dir.File("white.png"), 8, 8, {255, 255, 255, 255});
    AddSprite("other", white, {0.f, 0.f, 0.f})->SetSortingOrder(1);
    Frame();
    // A range, because the order among sprites of equal sorting order is left open. Two textures
    // need at least 2 calls; 4 is the count when no batch reaches across sorting orders.
    EXPECT_LE(m_render->stats().drawCalls, 4);
    EXPECT_GE(m_render->stats().drawCalls, 2);
}

// A sprite whose image is empty above its content draws only the rows that show something; the picture is the
// same, the right way up and flipped.
TEST_F(RenderFixture, EmptyRowsOfAnImageAreLeftOutWithoutMovingThePicture) {
    // 100 x 200 px (1 x 2 units): the top 120 rows fully transparent, the bottom 80 red.
    const std::string path = WritePng(m_dir.File("band.png"), 100, 200, [](int, int _y) { return _y < 120 ? Rgba{0, 0, 0, 0} : Rgba{255, 0, 0, 255}; });
    auto* sr = AddSprite("band", path, {0.f, 0.f, 0.f});
    // The image is 2 units tall and centred, so its top is at y = 1; 120 empty rows take 1.2
    // units, which puts the edge at -0.2. The view's 10 units over 360 rows make a screen pixel
    // about 0.028 units.
    const float edge = -0.2f, px = 5.f * 2.f / kHeight;  // the band's top edge; one screen pixel in units
    // Both probe points lie two screen pixels from the edge, one on each side: upright at about
    // -0.256 and -0.144, flipped at 0.256 and 0.144. Even a small shift of the picture would show.
    struct Case {
        bool flip;
        float inBand, outside;
    } cases[] = {{false, edge - 2.f * px, edge + 2.f * px}, {true, -edge + 2.f * px, -edge - 2.f * px}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flip ? "flipped" : "upright");
        sr->SetFlipY(c.flip);
        Frame();
        EXPECT_TRUE(IsColor(PixelAtWorld({0.f, c.inBand}), 255, 0, 0));
        EXPECT_TRUE(IsColor(PixelAtWorld({0.f, c.outside}), 0, 0, 0));
        // The band spans -1 to -0.2 upright and 0.2 to 1 flipped.
        const float lo = c.flip ? -edge : -1.f, hi = c.flip ? 1.f : edge;
        EXPECT_GT(CoveredFraction({-0.45f, lo + px}, {0.45f, hi - px}), 0.99f) << "the whole band is drawn";
    }
}

// An atlas in pages: each sprite draws from its own page, and a page is loaded only once a sprite on it is drawn.
TEST_F(RenderFixture, AtlasPagesLoadWhenASpriteOnThemIsFirstDrawn) {
    WritePng(m_dir.File("p0.png"), 128, 64, Halves);
    WriteSolidPng(m_dir.File("p1.png"), 32, 32, {0, 255, 0, 255});
    // "red" names no page and is expected to draw from the first one, just as "blue" does with
    // page 0.
    WriteText(m_dir.File("paged.json"), R"({"textures": ["p0.png", "p1.png"], "pixelsPerUnit": 64, "filter": "point",
        "sprites": {"red": {"rect": [0, 0, 64, 64]}, "blue": {"page": 0, "rect": [64, 0, 64, 64]},
                    "green": {"page": 1, "rect": [0, 0, 32, 32], "pivot": [0, 0]}}})");
    const std::string atlas = m_dir.File("paged.json");
    AddSprite("red", atlas + "#red", {-3.f, 0.f, 0.f});
    AddSprite("blue", atlas + "#blue", {3.f, 0.f, 0.f});
    Frame();
    EXPECT_TRUE(IsColor(PixelAtWorld({-3.f, 0.f}), 255, 0, 0));
    EXPECT_TRUE(IsColor(PixelAtWorld({3.f, 0.f}), 0, 0, 255));
    const auto point = engine::Texture::Filter::Point;
    EXPECT_TRUE(engine::TextureCache::IsCached(m_dir.File("p0.png"), point));
    // Must be checked before the green sprite is added, since drawing that sprite loads this page.
    EXPECT_FALSE(engine::TextureCache::IsCached(m_dir.File("p1.png"), point)) << "no sprite on the second page is drawn yet";

    const engine::SpriteInfo& green = engine::SpriteLibrary::Resolve(engine::SpriteRef::Parse(atlas + "#green"));
    EXPECT_EQ(green.textureSize, glm::vec2(32.f, 32.f)) << "a sprite's texture coordinates are its own page's";
    // 32 pixels at the atlas's 64 per unit.
    EXPECT_FLOAT_EQ(green.size().x, 0.5f);
    AddSprite("green", atlas + "#green", {0.f, 0.f, 0.f});
    Frame();
    // With its pivot at the bottom left the sprite covers 0 to 0.5 on both axes, so this is its
    // centre.
    EXPECT_TRUE(IsColor(PixelAtWorld({0.25f, 0.25f}), 0, 255, 0));
    EXPECT_TRUE(engine::TextureCache::IsCached(m_dir.File("p1.png"), point));
}

TEST(SpriteMetadata, SizesAndBoundsComeFromAssetsWithoutGL) {
    ozla_test::TempDir dir;
    engine::EngineConfig cfg;
    cfg.assetPath = dir.path();
    cfg.dataPath = dir.File("data");
    cfg.lockstep = true;
    cfg.headless = true;
    engine::Engine eng(cfg);
    engine::RegisterRenderTypes();
    engine::RenderSettings rs;
    rs.mode = engine::RenderSettings::Null;
    auto* render = eng.AddSystem(engine::RenderSystem::Create(rs));
    ASSERT_FALSE(render->hasGL());
    const std::string atlas = WriteAtlas(dir);
    (void)atlas;
    WriteSolidPng(dir.File("plain.png"), 250, 50, {1, 2, 3, 255});

    engine::Entity* e = eng.CreateEntity("platform");
    e->transform().SetPosition({10.f, 5.f, 0.f});
    // Unequal scale shows which values follow the transform: bounds do, spriteSize does not.
    e->transform().SetLocalScale({2.f, 1.f, 1.f});
    auto* sr = e->AddComponent<engine::SpriteRenderer>();

    struct Case {
        const char* sprite;
        glm::vec2 size;
        // Example for wideBlue: 2 units wide, doubled by the scale to 4 and centred on x = 10, so
        // it starts at 8; its pivot is at the bottom, so y stays 5.
        glm::vec2 boundsMin;  // with the transform above
    };
    const Case cases[] = {
        {"halves.json#red", {1.f, 1.f}, {10.f, 5.f}},            // pivot bottom-left
        {"halves.json#blue", {1.f, 1.f}, {9.f, 4.5f}},           // centred
        {"halves.json#wideBlue", {2.f, 1.f}, {8.f, 5.f}},        // own pixels per unit, bottom-centre pivot
        {"plain.png", {2.5f, 0.5f}, {7.5f, 4.75f}},              // whole image, 100 px per unit, centred
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        // The names are relative and are found through the engine's asset path.
        sr->SetSprite(engine::SpriteRef::Parse(c.sprite));
        EXPECT_FLOAT_EQ(sr->spriteSize().x, c.size.x);
        EXPECT_FLOAT_EQ(sr->spriteSize().y, c.size.y);
        const engine::Bounds2D b = sr->bounds();
        EXPECT_NEAR(b.min.x, c.boundsMin.x, 1e-4f);
        EXPECT_NEAR(b.min.y, c.boundsMin.y, 1e-4f);
        EXPECT_NEAR(b.size().x, c.size.x * 2.f, 1e-4f);
        EXPECT_NEAR(b.size().y, c.size.y, 1e-4f);
    }
    eng.RunFrames(2);  // the null renderer draws nothing and never fails
    EXPECT_EQ(render->stats().drawCalls, 0);
}

TEST(SpriteMetadata, SceneDataReadsSpriteRefsAndMaterials) {
    engine::RegisterRenderTypes();
    const engine::ComponentType* t = engine::TypeRegistry::Get().Find("SpriteRenderer");
    ASSERT_NE(t, nullptr);
    engine::SpriteRenderer sr;
    engine::ReadContext ctx;
    ctx.file = "test";
    // All reads share one component and one context, so values replace earlier ones while errors
    // add up. The field name must exist, as the lookup result is used unchecked.
    auto read = [&](const char* _field, const nlohmann::json& _j) { return t->FindField(_field)->read(_j, &sr, ctx); };
    ASSERT_TRUE(read("m_Sprite", nlohmann::json{{"sprite", "sprites/heroine.json#run_0"}}));
    EXPECT_EQ(sr.sprite().asset, "sprites/heroine.json");
    EXPECT_EQ(sr.sprite().region, "run_0");
    // Read over the previous reference: a plain image must also clear the region "run_0" left from
    // before.
    ASSERT_TRUE(read("m_Sprite", nlohmann::json{{"sprite", "textures/x.png"}}));
    EXPECT_EQ(sr.sprite().asset, "textures/x.png");
    EXPECT_TRUE(sr.sprite().region.empty());
    ASSERT_TRUE(read("m_Material", nlohmann::json::parse(R"({"shader": "shaders/dissolve", "floats": {"_Cull": 2, "_DissolveMaskInvert": -1},
        "colors": {"_Color": [1, 0, 0, 1]}, "textures": {"_NoiseTex": "textures/noise.png"}})")));
    EXPECT_EQ(sr.material().shader(), "shaders/dissolve");
    EXPECT_FLOAT_EQ(sr.material().GetFloat("_DissolveMaskInvert"), -1.f);
    EXPECT_EQ(sr.material().GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(sr.material().GetTexture("_NoiseTex"), "textures/noise.png");
    // Confirms a count of zero first, so that the 1 expected at the end belongs to the wrong
    // member alone.
    EXPECT_EQ(ctx.errors, 0);
    // Written form reads back the same.
    engine::WriteContext wctx;
    const nlohmann::json written = t->FindField("m_Material")->write(&sr, wctx);
    engine::SpriteRenderer copy;
    ASSERT_TRUE(t->FindField("m_Material")->read(written, &copy, ctx));
    EXPECT_TRUE(copy.material().SameAs(sr.material()));
    // Materials with the same content must also hash the same, even when one was rebuilt from
    // JSON.
    EXPECT_EQ(copy.material().ContentHash(), sr.material().ContentHash());
    // A wrong member is reported, not ignored.
    read("m_Material", nlohmann::json{{"shdr", "x"}});
    EXPECT_EQ(ctx.errors, 1);
}
