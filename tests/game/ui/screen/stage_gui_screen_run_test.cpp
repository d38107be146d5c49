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

}  // namespace
