// The UI sheet comes in pages: each screen's scene files name sprites on its own few pages only, so a stage loads
// the small stage page and not the menus' pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/io/file_system.hpp"
#include "engine/render/image_decoder.hpp"
#include "engine/render/scene_textures.hpp"
#include "support/temp_dir.hpp"

namespace {

std::set<std::string> UiPagesOf(const std::string& _scene) {
    std::set<std::string> pages;
    for (const auto& [path, filter] : engine::SceneTextures::Of({_scene})) {
        const std::string file = std::filesystem::path(path).filename().string();
        if (file.rfind("ui", 0) == 0) pages.insert(file);
    }
    return pages;
}

TEST(UiSheetPages, EachScreenNamesOnlyItsOwnPages) {
    ozla_test::TempDir data;
    engine::Engine e(engine::EngineConfig{.assetPath = ozla_test::AssetDir(), .dataPath = data.path(), .lockstep = true, .headless = true});
    const std::string stage = "ui_stage.png";
    const struct {
        const char* scene;
        std::set<std::string> pages;
    } screens[] = {
        {"MainMenu", {stage, "ui_menus.png"}},
        {"Mapa", {stage, "ui_map.png", "ui_extra.png"}},
        {"CajonSastre", {stage, "ui_extra.png"}},
        {"AlbumFotos", {stage, "ui_album.png"}},
    };
    for (const auto& s : screens) EXPECT_EQ(UiPagesOf(s.scene), s.pages) << s.scene;

    // Every stage: its GUI on the stage page, and the album's page for the photo a stage end can unlock (drawn,
    // and so loaded, only then).
    const auto build = engine::FileSystem::ReadFile(e.files().AssetFile("scenes/build.json"));
    ASSERT_TRUE(build);
    const nlohmann::json list = nlohmann::json::parse(*build, nullptr, false);
    ASSERT_TRUE(list.contains("scenes"));
    int stages = 0;
    for (const auto& name : list["scenes"]) {
        const std::string scene = name.get<std::string>();
        if (scene.rfind("Stage_", 0) != 0 && scene.rfind("Tutorial", 0) != 0) continue;
        ++stages;
        const std::set<std::string> pages = UiPagesOf(scene);
        EXPECT_TRUE(pages.count(stage)) << scene;
        for (const std::string& p : pages) EXPECT_TRUE(p == stage || p == "ui_album.png") << scene << " names a sprite on " << p;
    }
    EXPECT_GE(stages, 156);

    // What every stage keeps loaded stays small.
    int w = 0, h = 0;
    ASSERT_TRUE(engine::ImageDecoder::ReadFileSize(e.files().AssetFile("sprites/" + stage), w, h));
    EXPECT_LE(w * h, 1024 * 1024) << "the stage page grew to " << w << " x " << h;
}

}  // namespace
