// Packing frames into a sheet or into pages: every frame lands inside its own page, apart from the others, with
// its pixels, and the atlas tells which page and where.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "sheet.hpp"
#include "support/temp_dir.hpp"

namespace {

// Tests the sheet packer by a round trip through disk: flat-coloured frames go in, Save writes a
// JSON atlas and PNGs, and both are read back and compared with the input. In the paged test every
// frame has a colour of its own, so a wrong page or rectangle shows up as a wrong pixel. Frames
// are added first, then split into pages if wanted, then saved. The second test covers the plain
// single texture and a frame that no page can hold.
artgen::Canvas Solid(int _w, int _h, artgen::Rgba _c) {
    artgen::Canvas c(_w, _h);
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x) c.Set(x, y, _c);
    return c;
}

// With exceptions turned off, a missing or malformed file gives a discarded value, on which
// contains() is false, so the test fails at an assertion instead of a throw.
nlohmann::json ReadAtlas(const std::string& _path) {
    std::ifstream in(_path);
    return nlohmann::json::parse(in, nullptr, false);
}

struct Rect {
    int x, y, w, h;
    // Strict comparisons let frames touch: x 0 with w 100 does not overlap a neighbour at x 100.
    bool Overlaps(const Rect& _o) const { return x < _o.x + _o.w && _o.x < x + w && y < _o.y + _o.h && _o.y < y + h; }
};

}  // namespace

TEST(Sheet, PagesHoldTheirOwnFramesAndOverflowIntoMorePages) {
    ozla_test::TempDir dir;
    artgen::Sheet sheet;
    // Six 100 px frames of "big" fill more than one 256 px page; "small" keeps to a page of its own.
    std::map<std::string, artgen::Rgba> colours;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "big_" + std::to_string(i);
        // Reds lie 1/6 apart, far beyond the 0.01 tolerance below, so no two frames can be
        // confused.
        colours[name] = artgen::Rgba(i / 6.f, 1.f, 0.f, 1.f);
        sheet.Add(name, Solid(100, 100, colours[name]));
    }
    colours["small_0"] = artgen::Rgba(0.f, 0.f, 1.f, 1.f);
    sheet.Add("small_0", Solid(20, 30, colours["small_0"]), {0.25f, 0.f});
    // The group is the name up to the first underscore: "big_3" gives "big".
    sheet.SplitIntoPages([](const std::string& _n) { return _n.substr(0, _n.find('_')); }, 256);
    ASSERT_TRUE(sheet.Save(dir.path(), "s", 100.f));

    const nlohmann::json atlas = ReadAtlas(dir.File("s.json"));
    ASSERT_TRUE(atlas.contains("textures"));
    EXPECT_FALSE(atlas.contains("texture"));
    const std::vector<std::string> files = atlas["textures"];
    EXPECT_EQ(files, (std::vector<std::string>{"s_big.png", "s_big_1.png", "s_small.png"}));
    std::vector<artgen::Canvas> pages;
    for (const std::string& f : files) {
        artgen::Canvas page(0, 0);
        ASSERT_TRUE(artgen::Canvas::LoadPng(dir.File(f), page)) << f;
        EXPECT_LE(std::max(page.width(), page.height()), 256) << f;
        pages.push_back(page);
    }
    std::map<std::size_t, std::vector<Rect>> onPage;
    for (const auto& [name, s] : atlas["sprites"].items()) {
        SCOPED_TRACE(name);
        const std::size_t page = s.at("page");
        ASSERT_LT(page, pages.size());
        // The file name starts with "s_", so the group name must be found at index 2.
        EXPECT_EQ(files[page].find(name.substr(0, name.find('_'))), 2u) << "a frame sits on a page of its own group";
        const Rect r{s["rect"][0], s["rect"][1], s["rect"][2], s["rect"][3]};
        ASSERT_LE(r.x + r.w, pages[page].width());
        ASSERT_LE(r.y + r.h, pages[page].height());
        for (const Rect& other : onPage[page]) EXPECT_FALSE(r.Overlaps(other));
        onPage[page].push_back(r);
        // Checks the first and last pixel; the last is at x + w - 1 because w counts pixels.
        for (const auto& [x, y] : {std::pair{r.x, r.y}, std::pair{r.x + r.w - 1, r.y + r.h - 1}}) {
            const artgen::Rgba p = pages[page].Get(x, y);
            EXPECT_NEAR(p.r, colours[name].r, 0.01f);
            EXPECT_NEAR(p.b, colours[name].b, 0.01f);
        }
    }
    // 0.25 and 0 are exact in binary, so the float pivot can be compared for equality.
    EXPECT_EQ(atlas["sprites"]["small_0"]["pivot"], nlohmann::json({0.25, 0.0}));
    EXPECT_EQ(onPage[0].size() + onPage[1].size(), 6u);
}

TEST(Sheet, OneTextureWithoutPagesAndNoSaveForAFrameLargerThanAPage) {
    ozla_test::TempDir dir;
    artgen::Sheet one;
    one.Add("a", Solid(300, 40, artgen::Rgba(1.f)));
    one.Add("b", Solid(40, 40, artgen::Rgba(1.f)));
    ASSERT_TRUE(one.Save(dir.path(), "one", 100.f, true));
    const nlohmann::json atlas = ReadAtlas(dir.File("one.json"));
    EXPECT_EQ(atlas.value("texture", ""), "one.png");
    EXPECT_FALSE(atlas.contains("textures"));
    EXPECT_FALSE(atlas["sprites"]["a"].contains("page"));
    EXPECT_EQ(atlas.value("filter", ""), "point");
    artgen::Canvas png(0, 0);
    ASSERT_TRUE(artgen::Canvas::LoadPng(dir.File("one.png"), png));
    // The 300 px frame alone already rules out 256.
    EXPECT_EQ(png.width(), 512) << "the smallest power-of-two texture that holds both";

    artgen::Sheet tooBig;
    tooBig.Add("wide", Solid(300, 10, artgen::Rgba(1.f)));
    tooBig.SplitIntoPages([](const std::string&) { return std::string("p"); }, 256);
    // 300 px cannot fit a 256 px page, and the failure has to come out of Save.
    EXPECT_FALSE(tooBig.Save(dir.path(), "big", 100.f));
}
