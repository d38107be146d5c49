#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/file_system.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/encryption_helper.hpp"
#include "game/progress/world_info.hpp"
#include "support/temp_dir.hpp"

namespace progress_test {

/// A catalogue with one world per entry: (type, number of stages).
inline std::vector<ozla::WorldInfo> Catalogue(const std::vector<std::pair<ozla::WorldType, int>>& _worlds) {
    std::vector<ozla::WorldInfo> out;
    int build = 2;
    for (std::size_t i = 0; i < _worlds.size(); ++i) {
        ozla::WorldInfo w;
        w.m_Name = "world_" + std::to_string(i);
        w.m_WorldType = _worlds[i].first;
        w.m_BuildIndex = build++;
        w.m_InitialScene = build;
        for (int s = 0; s < _worlds[i].second; ++s) {
            ozla::SceneInfo scene;
            scene.m_Name = w.m_Name + "_" + std::to_string(s);
            w.m_ScenesInfo.push_back(std::move(scene));
        }
        build += _worlds[i].second;
        out.push_back(std::move(w));
    }
    return out;
}

/// Tutorial (2 stages), story (3), extra stages (5).
inline std::vector<ozla::WorldInfo> SmallCatalogue() {
    return Catalogue({{ozla::WorldType::Tutorial, 2}, {ozla::WorldType::History, 3}, {ozla::WorldType::DeruzeBox, 5}});
}

/// A store on its own temporary data folder.
struct Store {
    ozla_test::TempDir dir;
    ozla::AutoSaveController store{dir.path()};

    std::string File() const { return dir.path() + "/.OZLA/autosave.json"; }
    std::string Backup() const { return File() + ".bak"; }
    /// A second store on the same folder, as the next run of the game sees it.
    ozla::AutoSaveController NextRun() const { return ozla::AutoSaveController(dir.path()); }
    std::string FileText() const { return engine::FileSystem::ReadFile(File()).value_or(""); }
    /// The save file deciphered and parsed; null when that fails.
    nlohmann::ordered_json Document() const {
        auto clear = ozla::EncryptionHelper::Decrypt(FileText());
        if (!clear) return nullptr;
        return nlohmann::ordered_json::parse(*clear, nullptr, false);
    }
    /// Files in the save folder whose name starts with `_prefix`.
    std::vector<std::string> FilesStartingWith(const std::string& _prefix) const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir.path() + "/.OZLA", ec))
            if (e.path().filename().string().rfind(_prefix, 0) == 0) out.push_back(e.path().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

}  // namespace progress_test
