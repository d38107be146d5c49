/*
 * Lists a game's stages and answers questions about their files by parsing the asset JSON
 * directly, so no engine has to run. ReadCatalogue joins two documents: the world catalogue gives
 * each world's first build index and its stages, and the build list turns those indices into scene
 * names. A scene name then leads to the scene file, which SceneHasFeather searches through nested
 * values and referenced templates. Nothing is cached between calls, so each query reads its files
 * again.
 */
#include "stage_catalogue.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace ozla::bot {

namespace {

// Parsing runs with exceptions off, so malformed text comes back as a discarded value and is
// reported through `_error`, just like a file that cannot be opened.
std::optional<nlohmann::json> ReadJson(const std::string& _path, std::string& _error) {
    std::ifstream in(_path, std::ios::binary);
    if (!in) {
        _error = "cannot read " + _path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded()) {
        _error = _path + " is not valid JSON";
        return std::nullopt;
    }
    return doc;
}

std::string TypeName(const nlohmann::json& _v) {
    if (_v.is_string()) return _v.get<std::string>();
    if (_v.is_number_integer()) {
        switch (_v.get<int>()) {
            case 0: return "Tutorial";
            case 1: return "History";
            case 2: return "DeruzeBox";
            default: break;
        }
    }
    return "?";
}

// Depth-first search that stops at the first match. A template that cannot be read counts as
// holding no feather, and the search goes on with the object's other values.
bool MentionsFeather(const nlohmann::json& _v, const std::string& _assetsDir, int _depth) {
    // Depth grows only when a template is entered, not with nesting inside one document, so
    // templates that refer to each other in a cycle still end.
    if (_depth > 8) return false;
    if (_v.is_object()) {
        auto type = _v.find("type");
        if (type != _v.end() && type->is_string() && *type == "RecolectablePluma") return true;
        auto tmpl = _v.find("template");
        if (tmpl != _v.end() && tmpl->is_string()) {
            std::string err;
            if (auto doc = ReadJson(_assetsDir + "/" + tmpl->get<std::string>(), err); doc && MentionsFeather(*doc, _assetsDir, _depth + 1))
                return true;
        }
        for (const auto& [key, value] : _v.items())
            if (MentionsFeather(value, _assetsDir, _depth)) return true;
    } else if (_v.is_array()) {
        for (const auto& value : _v)
            if (MentionsFeather(value, _assetsDir, _depth)) return true;
    }
    return false;
}

}  // namespace

std::vector<StageEntry> ReadCatalogue(const std::string& _assetsDir, std::string& _error) {
    std::vector<StageEntry> out;
    auto build = ReadJson(_assetsDir + "/scenes/build.json", _error);
    if (!build) return out;
    auto things = ReadJson(_assetsDir + "/scenes/ThingsToLoad.scene.json", _error);
    if (!things) return out;
    const auto scenes = build->value("scenes", nlohmann::json::array());
    // Points into `things`, which must outlive it. The scan does not stop at a match, so the last
    // matching component wins.
    const nlohmann::json* worlds = nullptr;
    if (things->contains("entities") && (*things)["entities"].is_array())
        for (const auto& e : (*things)["entities"])
            if (e.is_object() && e.contains("components") && e["components"].is_array())
                for (const auto& c : e["components"])
                    if (c.is_object() && c.value("type", "") == "Scenes" && c.contains("fields") && c["fields"].is_object() &&
                        c["fields"].contains("m_InfoScenes"))
                        worlds = &c["fields"]["m_InfoScenes"];
    if (!worlds || !worlds->is_array()) {
        _error = "ThingsToLoad has no Scenes component with a world catalogue";
        return out;
    }
    for (std::size_t w = 0; w < worlds->size(); ++w) {
        const auto& world = (*worlds)[w];
        const int first = world.value("m_InitialScene", 0);
        const auto stages = world.value("m_ScenesInfo", nlohmann::json::array());
        for (std::size_t s = 0; s < stages.size(); ++s) {
            // Stages take consecutive build indices: with m_InitialScene 5, the third stage (s =
            // 2) gets index 7.
            const int index = first + static_cast<int>(s);
            StageEntry entry{static_cast<int>(w), static_cast<int>(s), {}, TypeName(world.value("m_WorldType", nlohmann::json(0)))};
            // An index outside the build list, or an entry that is not a string, keeps its stage
            // in the result under a placeholder such as "build-index-7".
            if (index >= 0 && index < static_cast<int>(scenes.size()) && scenes[index].is_string()) entry.scene = scenes[index].get<std::string>();
            else entry.scene = "build-index-" + std::to_string(index);
            out.push_back(std::move(entry));
        }
    }
    return out;
}

std::string ResolveAssetsDir(const std::string& _given) {
    if (!_given.empty()) return _given;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without the link, the relative path depends on the working directory.
    if (ec) return "assets";
    return (exe.parent_path() / "assets").string();
}

std::string SolutionPath(const std::string& _solutionsDir, const std::string& _scene, const std::string& _goal) {
    return _solutionsDir + "/" + _scene + "." + _goal + ".replay";
}

std::optional<bool> SceneHasFeather(const std::string& _assetsDir, const std::string& _scene) {
    std::string err;
    auto doc = ReadJson(_assetsDir + "/scenes/" + _scene + ".scene.json", err);
    if (!doc) return std::nullopt;
    return MentionsFeather(*doc, _assetsDir, 0);
}

}  // namespace ozla::bot
