/*
 * Builds template files into prototype hierarchies and caches them by path. Get answers from
 * m_assets or m_failed when it can and otherwise passes the file's text to Store, which runs
 * SceneLoader with this same library, so nested templates can come back into Get.
 */
#include "engine/core/template_library.hpp"

#include <algorithm>

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object_lifecycle.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/io/file_system.hpp"

namespace engine {

TemplateLibrary::TemplateLibrary(FileSystem& _files) : m_files(_files) {}
TemplateLibrary::~TemplateLibrary() = default;

const Entity* TemplateLibrary::Get(const std::string& _path) {
    if (auto it = m_assets.find(_path); it != m_assets.end()) return it->second.root.get();
    // A failed path is not read again until AddFromText or Clear forgets it.
    if (m_failed.count(_path)) return nullptr;
    // Stops a cycle: while a loads b and b asks for a, a is still in m_loading and the inner
    // request gets null.
    if (std::find(m_loading.begin(), m_loading.end(), _path) != m_loading.end()) {
        Log::Error("template '" + _path + "' includes itself");
        return nullptr;
    }
    auto text = FileSystem::ReadFile(m_files.AssetFile(_path));
    if (!text) {
        Log::Error("template '" + _path + "' not found under " + m_files.assetPath());
        m_failed[_path] = true;
        return nullptr;
    }
    return Store(_path, *text);
}

const Entity* TemplateLibrary::AddFromText(const std::string& _path, const std::string& _json) {
    // Destroys the old prototype, so pointers handed out earlier for this path become invalid.
    m_assets.erase(_path);
    m_failed.erase(_path);
    return Store(_path, _json);
}

const Entity* TemplateLibrary::Store(const std::string& _path, const std::string& _json) {
    m_loading.push_back(_path);
    Asset asset;
    auto roots = SceneLoader::Build(_json, _path, this, nullptr, &asset.ids);
    m_loading.pop_back();
    if (roots.empty()) {
        Log::Error("template '" + _path + "' has no entities");
        m_failed[_path] = true;
        return nullptr;
    }
    if (roots.size() > 1) Log::Error("template '" + _path + "' has " + std::to_string(roots.size()) + " roots; only the first is used");
    asset.root = std::move(roots.front());
    // Entities under the other roots die with the local list on return; their ids must go first or
    // FindLocal would answer dangling pointers.
    std::erase_if(asset.ids, [&](const auto& _p) { return !_p.second->transform().IsChildOf(asset.root->transform()); });
    ObjectLifecycle::SetSceneRecursive(*asset.root, nullptr, true);
    const Entity* root = asset.root.get();
    m_assets[_path] = std::move(asset);
    return root;
}

// Looks only at what is cached; it never triggers a load.
const Entity* TemplateLibrary::FindLocal(const std::string& _path, long long _id) const {
    auto it = m_assets.find(_path);
    if (it == m_assets.end()) return nullptr;
    auto e = it->second.ids.find(_id);
    return e == it->second.ids.end() ? nullptr : e->second;
}

void TemplateLibrary::Clear() {
    m_assets.clear();
    m_failed.clear();
}

}  // namespace engine
