// Images known before their scene loads: the scan of a scene's files, and decodes that run ahead of the first
// draw and hand their pixels to the texture cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/scene_textures.hpp"
#include "engine/render/texture_cache.hpp"
#include "render_fixture.hpp"

using namespace render_test;
using Images = std::vector<std::pair<std::string, engine::Texture::Filter>>;

// Scans one room whose references go through a template and an animation, with a cycle, a missing
// template, an unknown region and an unknown scene on the way. Each image must still be listed
// exactly once, with the filter its sprite file asks for.
TEST(SceneTextures, FollowsTemplatesAndAnimationsToEveryImageOnce) {
    ozla_test::TempDir dir;
    const std::filesystem::path root = dir.path();
    // The write helpers do not create folders, so these must exist first.
    for (const char* sub : {"scenes", "templates", "animators", "sprites"}) std::filesystem::create_directories(root / sub);
    WriteSolidPng((root / "sprites/a.png").string(), 8, 8, {255, 0, 0, 255});
    WriteSolidPng((root / "sprites/b.png").string(), 4, 4, {0, 255, 0, 255});
    WriteSolidPng((root / "sprites/c.png").string(), 4, 4, {0, 0, 255, 255});
    // Both regions lie on a.png and are reached by different routes, one from the scene and one
    // from the animation, so the image would appear twice if repeats were kept.
    WriteText((root / "sprites/a.json").string(),
              R"({"texture": "a.png", "sprites": {"one": {"rect": [0, 0, 4, 4]}, "two": {"rect": [4, 4, 4, 4]}}})");
    // The filter set here must travel with the image: c.png is expected as Point, the others as
    // Linear.
    WriteText((root / "sprites/c.json").string(), R"({"texture": "c.png", "filter": "point", "sprites": {"p": {"rect": [0, 0, 4, 4]}}})");
    WriteText((root / "scenes/Room.scene.json").string(), R"({"entities": [
        {"id": 1, "components": [{"type": "SpriteRenderer", "fields": {"m_Sprite": "sprites/a.json#one"}}]},
        {"id": 2, "template": "templates/t.json"},
        {"id": 3, "template": "templates/missing.json"},
        {"id": 4, "components": [{"type": "SpriteRenderer", "fields": {"m_Sprite": "sprites/a.json#no_such_region"}}]}]})");
    // The template names itself (a cycle), a plain image and an animation with two more sprites.
    WriteText((root / "templates/t.json").string(), R"({"entities": [{"id": 1, "components": [
        {"type": "SpriteRenderer", "fields": {"m_Sprite": "sprites/b.png", "m_Self": "templates/t.json"}},
        {"type": "Animator", "fields": {"m_Controller": "animators/x.json"}}]}]})");
    WriteText((root / "animators/x.json").string(), R"({"frames": ["sprites/a.json#two", "sprites/c.json#p"]})");

    engine::Engine e(engine::EngineConfig{.assetPath = root.string(), .dataPath = (root / "data").string(), .lockstep = true, .headless = true});
    engine::LogCapture log;
    const Images found = engine::SceneTextures::Of({"Room", "NoSuchScene"});
    const auto at = [&](const char* _file) { return std::filesystem::weakly_canonical(root / "sprites" / _file).string(); };
    Images canonical;
    // Both sides are brought to canonical form, so a linked temp folder or another spelling of the
    // same path does not count as a difference.
    for (const auto& [path, filter] : found) canonical.emplace_back(std::filesystem::weakly_canonical(path).string(), filter);
    // The order of the result is not part of the check. Duplicates are left in, so a repeated
    // image makes the comparison fail.
    std::sort(canonical.begin(), canonical.end());
    const Images expected{{at("a.png"), engine::Texture::Filter::Linear},
                          {at("b.png"), engine::Texture::Filter::Linear},
                          {at("c.png"), engine::Texture::Filter::Point}};
    EXPECT_EQ(canonical, expected);
}

TEST_F(RenderFixture, DecodedAheadImagesBecomeTexturesAndBadOnesStillDrawTheChecker) {
    // The cache is shared by the whole process; images from an earlier test would upset the counts
    // below.
    engine::TextureCache::Clear();
    const std::string wide = WriteSolidPng(m_dir.File("wide.png"), 32, 8, {255, 0, 0, 255});
    // Alpha 128 makes this the one valid image that must not be reported as opaque.
    const std::string tall = WriteSolidPng(m_dir.File("tall.png"), 8, 32, {0, 255, 0, 128});
    const std::string asked = WriteSolidPng(m_dir.File("asked.png"), 16, 16, {0, 0, 255, 255});
    WriteText(m_dir.File("bad.png"), "not an image");
    const auto linear = engine::Texture::Filter::Linear;
    engine::TextureCache::DecodeAhead({{wide, linear}, {tall, linear}, {asked, linear}, {m_dir.File("bad.png"), linear}});
    // Counts decodes whose result has not been taken over yet, the broken file included.
    EXPECT_EQ(engine::TextureCache::DecodesAhead(), 4u);

    // Asked for before its frame comes: Load waits for that decode instead of decoding again.
    const auto first = engine::TextureCache::Load(asked, linear);
    EXPECT_EQ(first->width(), 16);
    EXPECT_FALSE(first->placeholder());
    EXPECT_EQ(engine::TextureCache::DecodesAhead(), 3u);

    // Lockstep frames do not follow the wall clock, so the number needed for decoding is unknown.
    // The cap turns a stuck decode into a failed check instead of an endless loop.
    for (int i = 0; i < 500 && engine::TextureCache::DecodesAhead() > 0; ++i) Frame();
    EXPECT_EQ(engine::TextureCache::DecodesAhead(), 0u);
    EXPECT_TRUE(engine::TextureCache::IsCached(wide, linear));
    EXPECT_TRUE(engine::TextureCache::IsCached(tall, linear));
    EXPECT_EQ(engine::TextureCache::Load(wide, linear)->width(), 32);
    EXPECT_TRUE(engine::TextureCache::Load(wide, linear)->opaque());
    EXPECT_FALSE(engine::TextureCache::Load(tall, linear)->opaque());
    // Compares the pointers: a later Load must return the texture already held, not an equal copy.
    EXPECT_EQ(engine::TextureCache::Load(asked, linear), first);

    // Capture starts only after the decodes are done, so the message found below must come from
    // the Load call and not from the decoding.
    engine::LogCapture log;
    EXPECT_FALSE(engine::TextureCache::IsCached(m_dir.File("bad.png"), linear));
    EXPECT_TRUE(engine::TextureCache::Load(m_dir.File("bad.png"), linear)->placeholder());
    EXPECT_TRUE(log.Contains("bad.png")) << "the broken image is reported when it is first used";
}

// Images a scene left behind are let go of a few seconds later; images someone holds or keeps asking for stay.
TEST_F(RenderFixture, ImagesNobodyHoldsOrAsksForAreLetGo) {
    engine::TextureCache::Clear();
    const auto linear = engine::Texture::Filter::Linear;
    const std::string kept = WriteSolidPng(m_dir.File("kept.png"), 8, 8, {255, 0, 0, 255});
    const std::string left = WriteSolidPng(m_dir.File("left.png"), 8, 8, {0, 255, 0, 255});
    const std::string asked = WriteSolidPng(m_dir.File("asked.png"), 8, 8, {0, 0, 255, 255});
    // This sprite stays in the scene and keeps using its image, which is what protects it from
    // being let go.
    AddSprite("kept", kept, {-2.f, 0.f, 0.f});
    auto* gone = AddSprite("left", left, {2.f, 0.f, 0.f});
    Frame();
    ASSERT_TRUE(engine::TextureCache::IsCached(left, linear));
    // The sprite goes at once, leaving `gone` dangling; from here on nothing in the test uses
    // left.png.
    m_engine->DestroyImmediate(&gone->entity());
    // 40 frames beyond the idle limit leave room for the release to happen somewhat after the
    // limit is reached.
    for (std::uint64_t i = 0; i < engine::TextureCache::kIdleFrames + 40; ++i) {
        engine::TextureCache::Load(asked, linear);  // asked for every frame, held by nobody
        // Steps the engine directly, since reading back the pixels of every frame is not needed
        // here.
        m_engine->RunFrames(1);
    }
    EXPECT_FALSE(engine::TextureCache::IsCached(left, linear));
    EXPECT_TRUE(engine::TextureCache::IsCached(kept, linear));
    EXPECT_TRUE(engine::TextureCache::IsCached(asked, linear));
    // RunFrames does not refresh the stored pixels, so a new Frame is needed before looking at
    // one.
    Frame();
    EXPECT_GT(PixelAtWorld({-2.f, 0.f}).r, 250) << "the sprite still drawing keeps its image";
}
