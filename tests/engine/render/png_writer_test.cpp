// Screenshots are written by the renderer's own PNG writer: what it writes must read back to the same pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/io/file_system.hpp"
#include "engine/render/image_decoder.hpp"
#include "engine/render/png_writer.hpp"
#include "support/temp_dir.hpp"

TEST(PngWriter, WritesWhatReadsBackPixelForPixel) {
    ozla_test::TempDir dir;
    // Sizes with an odd width, a single row and a single column; pixels with every byte value and translucency.
    const int sizes[][2] = {{1, 1}, {37, 5}, {1, 40}, {300, 200}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
        std::uint32_t state = 12345u + std::uint32_t(w * 31 + h);
        for (std::size_t i = 0; i < px.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            // Smooth runs mixed with noise, so both short and long matches are compressed.
            px[i] = (i / 64) % 2 ? std::uint8_t(i / 4) : std::uint8_t(state >> 24);
        }
        const std::string path = dir.File("shot.png");
        std::string why;
        ASSERT_TRUE(engine::PngWriter::Write(path, w, h, px.data(), &why)) << why;
        const auto bytes = engine::FileSystem::ReadFile(path);
        ASSERT_TRUE(bytes);
        const auto back = engine::ImageDecoder::Decode(*bytes);
        ASSERT_TRUE(back) << w << "x" << h;
        EXPECT_EQ(back->width, w);
        EXPECT_EQ(back->height, h);
        EXPECT_EQ(back->rgba, px) << w << "x" << h;
    }
}

TEST(PngWriter, AFolderThatIsNotThereFailsWithAReason) {
    ozla_test::TempDir dir;
    const std::uint8_t px[4] = {1, 2, 3, 4};
    std::string why;
    EXPECT_FALSE(engine::PngWriter::Write(dir.File("no/such/folder/shot.png"), 1, 1, px, &why));
    EXPECT_FALSE(why.empty());
}
