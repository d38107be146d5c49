#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Entity;
class FileSystem;

/// Loaded templates, each kept as an inert prototype hierarchy (never awoken, in no scene).
class TemplateLibrary {
public:
    explicit TemplateLibrary(FileSystem& _files);
    ~TemplateLibrary();

    /// The prototype for an asset path ("templates/x.json"); loaded and cached on first use; null on failure (logged once).
    const Entity* Get(const std::string& _path);
    /// Parses a template from text under a name (tests, tools).
    const Entity* AddFromText(const std::string& _path, const std::string& _json);
    /// An entity of a loaded template by its id in the template file; null when absent.
    const Entity* FindLocal(const std::string& _path, long long _id) const;
    void Clear();

private:
    struct Asset {
        std::unique_ptr<Entity> root;
        std::unordered_map<long long, Entity*> ids;
    };
    const Entity* Store(const std::string& _path, const std::string& _json);
    FileSystem& m_files;
    std::unordered_map<std::string, Asset> m_assets;
    std::unordered_map<std::string, bool> m_failed;
    std::vector<std::string> m_loading;
};

}  // namespace engine
