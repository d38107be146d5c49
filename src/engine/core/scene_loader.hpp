#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Entity;
class Scene;
class TemplateLibrary;

/// Builds entities from the scene/template JSON format. Errors are logged with file, entity and field; never thrown.
class SceneLoader {
public:
    /// True when the text is a scene document at all (JSON, an object with an "entities" list); else the reason.
    static bool IsDocument(const std::string& _json, std::string* _why = nullptr);
    /// The same test on a document already parsed (a discarded one is not valid JSON).
    static bool IsParsedDocument(const nlohmann::json& _doc, std::string* _why = nullptr);
    /// Creates the entities of a document as inert (not awoken) hierarchies; answers the roots in file order.
    /// `_ids`, when given, receives the document's entity ids.
    static std::vector<std::unique_ptr<Entity>> Build(const std::string& _json, const std::string& _fileForErrors,
                                                      TemplateLibrary* _templates, int* _errors = nullptr,
                                                      std::unordered_map<long long, Entity*>* _ids = nullptr);
    /// Build from a document already parsed (a discarded one is reported as not valid JSON), so a load that
    /// checked it first does not parse it twice.
    static std::vector<std::unique_ptr<Entity>> BuildDocument(const nlohmann::json& _doc, const std::string& _fileForErrors,
                                                              TemplateLibrary* _templates, int* _errors = nullptr,
                                                              std::unordered_map<long long, Entity*>* _ids = nullptr);
};

}  // namespace engine
