// The stage GUI's screen pieces in a running stage: the desktop HUD per flavour and the upright-device hint.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.hpp"

namespace {

using Json = nlohmann::json;

std::string Quote(const std::string& _s) {
    std::string q = "'";
    for (char c : _s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

int Ozla(const std::vector<std::string>& _args) {
    std::string cmd = Quote(OZLA_EXE);
    for (const auto& a : _args) cmd += " " + Quote(a);
    cmd += " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Stage_1_0 entered through the scene flow (from `_assets` when given); answers the UI dump after frame `_frame`.
Json StageUi(const std::string& _flavour, const std::string& _size, int _frame, const std::string& _replay = "",
             const std::string& _assets = "") {
    const ozla_test::TempDir dir;
    std::vector<std::string> args = {"--headless", "--" + _flavour, "--size", _size, "--stage", "1", "0",
                                      "--data-dir", dir.File("data"), "--frames", std::to_string(_frame + 2),
                                      "--dump-ui", std::to_string(_frame) + ":" + dir.File("ui.json")};
    if (!_assets.empty()) args.insert(args.end(), {"--assets", _assets});
    if (!_replay.empty()) {
        std::ofstream(dir.File("in.replay")) << "ozla-replay 1\n" << _replay;
        args.insert(args.end(), {"--replay", dir.File("in.replay")});
    }
    EXPECT_EQ(Ozla(args), 0);
    std::ifstream in(dir.File("ui.json"));
    return in ? Json::parse(in, nullptr, false) : Json();
}

bool Shows(const Json& _ui, const std::string& _path) {
    if (!_ui.contains("elements")) return false;
    for (const auto& e : _ui["elements"])
        if (e.value("path", "") == _path) return true;
    return false;
}

const std::string kDesktopHud = "StageGUI/StageCanvas/HudLayer/DesktopHUD";
const std::string kPauseKey = kDesktopHud + "/PauseKey";
const std::string kOrientation = "StageGUI/StageCanvas/HintsLayer/OrientationPanel";
const std::string kPausePanel = "StageGUI/StageCanvas/PanelsLayer/PausePanelDesktop";

TEST(StageGuiScreen, HudAndOrientationHintFollowFlavourAndShape) {
    struct Case {
        const char* flavour;
        const char* size;
        bool hud;
        bool hint;
    };
    const Case cases[] = {
        {"standalone", "1920x1080", true, false},
        {"standalone", "540x960", true, false},  // a tall desktop window has no device to turn
        {"touch", "1920x1080", false, false},
        {"touch", "540x960", false, true},
        {"touch", "960x960", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flavour) + " " + c.size);
        const Json ui = StageUi(c.flavour, c.size, 40);
        ASSERT_TRUE(ui.contains("elements"));
        EXPECT_EQ(Shows(ui, kDesktopHud), c.hud);
        EXPECT_EQ(Shows(ui, kPauseKey), c.hud);
        EXPECT_EQ(Shows(ui, kOrientation), c.hint);
    }
}

// The build's assets with Stage_1_0 replaced by a small vertical stage (everything else linked).
class VerticalStageAssets {
public:
    VerticalStageAssets() {
        namespace fs = std::filesystem;
        const fs::path assets = std::getenv("OZLA_ASSETS");
        const fs::path root = m_dir.path();
        for (const auto& e : fs::directory_iterator(assets))
            if (e.path().filename() != "scenes") fs::create_symlink(e.path(), root / e.path().filename());
        fs::create_directories(root / "scenes");
        for (const auto& e : fs::directory_iterator(assets / "scenes"))
            if (e.path().filename() != "Stage_1_0.scene.json") fs::create_symlink(e.path(), root / "scenes" / e.path().filename());
        fs::copy_file(OZLA_VERTICAL_COURSE, root / "scenes" / "Stage_1_0.scene.json");
    }
    std::string path() const { return m_dir.path(); }

private:
    ozla_test::TempDir m_dir;
};

TEST(StageGuiScreen, AVerticalStageAsksToTurnOnlyASidewaysDevice) {
    const VerticalStageAssets assets;
    EXPECT_FALSE(Shows(StageUi("touch", "540x960", 40, "", assets.path()), kOrientation)) << "upright, as the stage is";
    EXPECT_TRUE(Shows(StageUi("touch", "1920x1080", 40, "", assets.path()), kOrientation)) << "held sideways";
}

TEST(StageGuiScreen, UprightHintGoesAtTheFirstTap) {
    const Json ui = StageUi("touch", "540x960", 60, "screen 540 960\n40 touch 1 down 400 480\n42 touch 1 up 400 480\n");
    EXPECT_FALSE(Shows(ui, kOrientation));
}

TEST(StageGuiScreen, OneEscapeOverTheHudPauses) {
    const Json ui = StageUi("standalone", "1920x1080", 70, "screen 1920 1080\n40 key Escape down\n42 key Escape up\n");
    EXPECT_TRUE(Shows(ui, kPausePanel));
    EXPECT_EQ(ui.value("timeScale", -1.0), 0.0);
}

// The upright column a vertical stage is shown in, in screen pixels: x, y (from the bottom), width, height.
struct Box {
    double x, y, w, h;
};

Box Column(int _w, int _h) {
    const double tall = 16.0 / 9.0;
    if (_w * tall > _h) return {(_w - _h / tall) / 2.0, 0.0, _h / tall, double(_h)};
    return {0.0, (_h - _w * tall) / 2.0, double(_w), _w * tall};
}

// The stage GUI's elements of a dump that stick out of `_box` (by more than half a pixel).
std::vector<std::string> Outside(const Json& _ui, const Box& _box) {
    std::vector<std::string> out;
    for (const auto& e : _ui["elements"]) {
        const std::string path = e.value("path", "");
        if (path.rfind("StageGUI/", 0) != 0) continue;
        const auto& r = e["rect"];
        const double x = r["x"], y = r["y"], w = r["width"], h = r["height"];
        if (x < _box.x - 0.5 || y < _box.y - 0.5 || x + w > _box.x + _box.w + 0.5 || y + h > _box.y + _box.h + 0.5)
            out.push_back(path + " at " + std::to_string(int(x)) + "," + std::to_string(int(y)) + " " + std::to_string(int(w)) + "x" +
                          std::to_string(int(h)));
    }
    return out;
}

const Json* Find(const Json& _ui, const std::string& _path) {
    if (!_ui.contains("elements")) return nullptr;
    for (const auto& e : _ui["elements"])
        if (e.value("path", "") == _path) return &e;
    return nullptr;
}

std::string Text(const std::string& _file) {
    std::ifstream in(_file);
    std::string line, out;
    std::getline(in, line);  // the header, which StageUi writes itself
    while (std::getline(in, line)) out += line + "\n";
    return out;
}

const std::string kCanvas = "StageGUI/StageCanvas";
const std::string kPauseButton = kCanvas + "/HudLayer/PauseButton";
const std::string kSentence = kCanvas + "/SentenceLayer/SentencePanel";
const std::string kComplete = kCanvas + "/PanelsLayer/StageCompletePanel";

// On a vertical stage the stage GUI is laid out for the upright column: whatever the player sees of it, playing,
// paused or at the stage end, desktop or touch, sideways window or upright phone, lies inside the column.
TEST(StageGuiScreen, AVerticalStageKeepsItsGuiInsideItsColumn) {
    const VerticalStageAssets assets;
    const std::string exit = Text(OZLA_VERTICAL_COURSE_EXIT);
    // The touch pause button is wherever the column put it: found in a first look, then tapped.
    const Json first = StageUi("touch", "1080x1920", 40, "", assets.path());
    const Json* button = Find(first, kPauseButton);
    ASSERT_NE(button, nullptr);
    const double bx = (*button)["center"][0], by = (*button)["center"][1];
    // On an upright phone the column is the screen: the HUD is at the design's size, in the corner, not shrunk
    // into a 16:9 band across the middle.
    EXPECT_GE(double((*button)["rect"]["width"]), 120.0);
    EXPECT_GE(double((*button)["rect"]["y"]) + double((*button)["rect"]["height"]), 1920.0 - 60.0);
    EXPECT_LE(bx, 150.0);
    // The sentences, which sat beside it on the wide design, make room for it in the narrow column.
    const Json* sentence = Find(first, kSentence);
    ASSERT_NE(sentence, nullptr);
    const double sentenceTop = double((*sentence)["rect"]["y"]) + double((*sentence)["rect"]["height"]);
    EXPECT_LE(sentenceTop, double((*button)["rect"]["y"])) << "under the pause button";
    // Too wide for the column, the panel of texts is narrowed, not shrunk: its lines wrap at the design's size.
    EXPECT_NEAR(double((*sentence)["rect"]["height"]), 220.0, 0.5);
    EXPECT_LE(double((*sentence)["rect"]["width"]), 1080.0 - 60.0 + 0.5);
    const std::string tapPause = "screen 1080 1920\n40 touch 1 down " + std::to_string(bx) + " " + std::to_string(by) + "\n42 touch 1 up " +
                                 std::to_string(bx) + " " + std::to_string(by) + "\n";
    struct Case {
        const char* what;
        const char* flavour;
        int w, h;
        int frame;
        std::string replay;
        std::string shown;  // a piece the moment shows
    };
    const Case cases[] = {
        {"desktop, playing", "standalone", 1920, 1080, 40, "", kSentence},
        {"desktop, paused", "standalone", 1920, 1080, 70, "screen 1920 1080\n40 key Escape down\n42 key Escape up\n",
         kCanvas + "/PanelsLayer/PausePanelDesktop"},
        {"desktop, stage end", "standalone", 1920, 1080, 750, exit, kComplete},
        {"upright phone, playing", "touch", 1080, 1920, 40, "", kPauseButton},
        {"upright phone, paused", "touch", 1080, 1920, 70, tapPause, kCanvas + "/PanelsLayer/PausePanelTouch"},
        {"upright phone, stage end", "touch", 1080, 1920, 750, exit, kComplete},
        {"phone held sideways", "touch", 1920, 1080, 40, "", kOrientation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Json ui = StageUi(c.flavour, std::to_string(c.w) + "x" + std::to_string(c.h), c.frame, c.replay, assets.path());
        ASSERT_TRUE(Shows(ui, c.shown)) << c.shown;
        const Box column = Column(c.w, c.h);
        const Json* canvas = Find(ui, kCanvas);
        ASSERT_NE(canvas, nullptr);
        EXPECT_NEAR(double((*canvas)["rect"]["width"]), column.w, 1.0) << "the canvas covers the column";
        EXPECT_NEAR(double((*canvas)["rect"]["height"]), column.h, 1.0);
        const std::vector<std::string> outside = Outside(ui, column);
        EXPECT_TRUE(outside.empty()) << outside.size() << " outside, first " << (outside.empty() ? "" : outside.front());
    }
}

// A horizontal stage keeps the 16:9 design as it is: the canvas covers the screen and the pieces sit where the
// design has them.
TEST(StageGuiScreen, AHorizontalStageKeepsTheDesignLayout) {
    struct Piece {
        std::string path;
        Box rect;
    };
    const Piece pieces[] = {
        {kCanvas, {0, 0, 1920, 1080}},
        {kPauseButton, {40, 900, 140, 140}},
        {kSentence, {260, 780, 1400, 220}},
        {kCanvas + "/HudLayer/StartHint", {360, 150, 1200, 120}},
        {kCanvas + "/HudLayer/Abilities/DoubleJump", {182, 959, 96, 102}},
    };
    const Json ui = StageUi("touch", "1920x1080", 40);
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.path);
        const Json* e = Find(ui, p.path);
        ASSERT_NE(e, nullptr);
        const auto& r = (*e)["rect"];
        EXPECT_NEAR(double(r["x"]), p.rect.x, 0.5);
        EXPECT_NEAR(double(r["y"]), p.rect.y, 0.5);
        EXPECT_NEAR(double(r["width"]), p.rect.w, 0.5);
        EXPECT_NEAR(double(r["height"]), p.rect.h, 0.5);
    }
}

}  // namespace
