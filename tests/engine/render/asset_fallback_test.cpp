#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "render_fixture.hpp"

using namespace render_test;

namespace {

// Counts lines, not occurrences: a line that holds the text twice still adds 1.
int LinesMentioning(const engine::LogCapture& _log, const std::string& _text) {
    int n = 0;
    for (const auto& [level, line] : _log.Lines()) n += line.find(_text) != std::string::npos ? 1 : 0;
    return n;
}

// The limits leave room for filtering. A blend halfway between the checker's two colours, about
// 128 in red and blue, counts as neither.
bool IsMagenta(const Rgba& _p) { return _p.r > 200 && _p.g < 40 && _p.b > 200; }
bool IsBlack(const Rgba& _p) { return _p.r < 40 && _p.g < 40 && _p.b < 40; }

}  // namespace

TEST_F(RenderFixture, UnreadableImagesDrawACheckerAndLogOnce) {
    struct Case {
        const char* name;
        // Writes the files a case needs into the directory and returns the path for the sprite.
        // The lambdas capture nothing, so they convert to this plain function pointer.
        std::string (*make)(const ozla_test::TempDir&);
    };
    const Case cases[] = {
        {"missing", [](const ozla_test::TempDir& _d) { return _d.File("nowhere.png"); }},
        {"not a PNG",
         [](const ozla_test::TempDir& _d) {
             WriteText(_d.File("garbage.png"), "this is not an image at all");
             return _d.File("garbage.png");
         }},
        {"truncated",
         [](const ozla_test::TempDir& _d) {
             // A real PNG cut after its header: the size is readable, the pixels are not.
             const std::string full = WriteSolidPng(_d.File("full.png"), 64, 64, {0, 255, 0, 255});
             std::string bytes;
             {
                 std::FILE* f = std::fopen(full.c_str(), "rb");
                 char buf[4096];
                 std::size_t n = std::fread(buf, 1, sizeof buf, f);
                 std::fclose(f);
                 // A PNG starts with an 8-byte signature and a 25-byte header chunk, 33 bytes in
                 // all. Keeping 60 leaves those whole and cuts off soon after.
                 bytes.assign(buf, std::min<std::size_t>(n, 60));
             }
             WriteText(_d.File("truncated.png"), bytes);
             return _d.File("truncated.png");
         }},
        {"header asks for 100000 x 100000 pixels",
         [](const ozla_test::TempDir& _d) {
             const std::string full = WriteSolidPng(_d.File("small.png"), 4, 4, {0, 255, 0, 255});
             std::FILE* f = std::fopen(full.c_str(), "rb");
             char buf[4096];
             std::string bytes(buf, std::fread(buf, 1, sizeof buf, f));
             std::fclose(f);
             // Width and height follow the signature (8), the chunk length (4) and the chunk type
             // (4), hence offsets 16 and 20. The explicit length of 4 is needed because the text
             // begins with a zero byte, which would otherwise end the string at once.
             for (int at : {16, 20}) bytes.replace(at, 4, std::string("\x00\x01\x86\xa0", 4));  // 100000, big-endian
             WriteText(_d.File("huge.png"), bytes);
             return _d.File("huge.png");
         }},
        {"unknown atlas region",
         [](const ozla_test::TempDir& _d) {
             WriteSolidPng(_d.File("one.png"), 8, 8, {0, 255, 0, 255});
             WriteText(_d.File("one.json"), R"({"texture": "one.png", "sprites": {"a": {"rect": [0, 0, 8, 8]}}})");
             return _d.File("one.json") + "#nope";
         }},
        {"atlas page that is not there",
         [](const ozla_test::TempDir& _d) {
             WriteSolidPng(_d.File("page.png"), 8, 8, {0, 255, 0, 255});
             // The list has one page, index 0, so page 1 is just past its end although the image
             // itself is readable.
             WriteText(_d.File("paged.json"), R"({"textures": ["page.png"], "sprites": {"a": {"page": 1, "rect": [0, 0, 8, 8]}}})");
             return _d.File("paged.json") + "#a";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make(m_dir);
        // A fresh capture per case starts the count at zero. The path searched for below includes
        // the part after '#', so the log must name the whole reference.
        engine::LogCapture log;
        auto* sr = AddSprite(c.name, path, {0.f, 0.f, 0.f});
        sr->entity().transform().SetLocalScale({4.f, 4.f, 1.f});
        Frame();
        Frame();
        EXPECT_EQ(LinesMentioning(log, path), 1) << "one log line per unreadable file, however often it is drawn";
        // The stand-in is a magenta/black checker: both colours show inside the sprite.
        int magenta = 0, black = 0;
        // About 30 by 30 samples, so more than 100 of each colour asks for roughly a ninth of the
        // area.
        for (float x = -1.5f; x <= 1.5f; x += 0.1f)
            for (float y = -1.5f; y <= 1.5f; y += 0.1f) {
                const Rgba p = PixelAtWorld({x, y});
                magenta += IsMagenta(p);
                black += IsBlack(p);
            }
        EXPECT_GT(magenta, 100);
        EXPECT_GT(black, 100);
        // The next case draws at the same place, so this sprite has to be gone by then.
        m_engine->DestroyImmediate(&sr->entity());
    }
}

TEST_F(RenderFixture, BadShaderLogsItsCompileErrorAndDrawsWithThePlainShader) {
    const std::string white = WriteSolidPng(m_dir.File("white.png"), 100, 100, {255, 255, 255, 255});
    WriteText(m_dir.File("broken.vert"), "#version 300 es\nlayout(location = 0) in vec3 a_Position;\nuniform mat4 u_ViewProj;\n"
                                         "void main() { gl_Position = u_ViewProj * vec4(a_Position, 1.0); }\n");
    WriteText(m_dir.File("broken.frag"), "#version 300 es\nprecision mediump float;\nout vec4 o;\nvoid main() { o = vec4(1.0) + undefinedThing; }\n");
    engine::LogCapture log;
    auto* sr = AddSprite("s", white, {0.f, 0.f, 0.f});
    sr->SetColor(engine::Color(0.f, 1.f, 0.f, 1.f));
    sr->material().SetShader(m_dir.File("broken"));
    Frame();
    Frame();
    ASSERT_EQ(LinesMentioning(log, "broken"), 1);
    EXPECT_TRUE(log.Contains("fragment shader")) << "the failing stage is named";
    EXPECT_TRUE(log.Contains("undefinedThing")) << "the driver's message is passed on";
    const Rgba p = PixelAtWorld({0.f, 0.f});
    EXPECT_GT(p.g, 200) << "the plain sprite shader stands in";
    EXPECT_LT(p.r, 30);

    // A missing shader falls back the same way.
    sr->material().SetShader(m_dir.File("absent"));
    Frame();
    // The same capture is still running, so the count goes by the new name and the earlier line is
    // left out.
    EXPECT_EQ(LinesMentioning(log, "absent"), 1);
    EXPECT_GT(PixelAtWorld({0.f, 0.f}).g, 200);
}

// Images a frame meets for the first time are decoded together on worker threads; a bad one among them still
// falls back to the checker with one log line, and the good ones draw.
TEST_F(RenderFixture, ImagesNewToAFrameDecodeTogetherAndBadOnesStillFallBack) {
    const std::string red = WriteSolidPng(m_dir.File("red.png"), 64, 64, {255, 0, 0, 255});
    const std::string green = WriteSolidPng(m_dir.File("green.png"), 64, 64, {0, 255, 0, 255});
    WriteText(m_dir.File("bad.png"), "not a PNG");
    const std::string bad = m_dir.File("bad.png");
    engine::LogCapture log;
    const float xs[] = {-5.f, 0.f, 5.f};
    const std::string* paths[] = {&red, &green, &bad};
    // The three sprites are added before a frame is drawn, so the first Frame meets their images
    // together.
    for (int i = 0; i < 3; ++i) AddSprite("s", *paths[i], {xs[i], 0.f, 0.f})->entity().transform().SetLocalScale({3.f, 3.f, 1.f});
    Frame();
    Frame();
    EXPECT_GT(PixelAtWorld({-5.f, 0.f}).r, 250);
    EXPECT_GT(PixelAtWorld({0.f, 0.f}).g, 250);
    int magenta = 0;
    for (float x = 4.2f; x <= 5.8f; x += 0.1f) magenta += IsMagenta(PixelAtWorld({x, 0.3f}));
    EXPECT_GT(magenta, 3);
    EXPECT_EQ(LinesMentioning(log, bad), 1);
}
