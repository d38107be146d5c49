#pragma once
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace ozla {

/// A JSON document of the data folder kept as carefully as the save: written through a temporary file that is
/// flushed and renamed over the old one, whose previous copy stays as "<file>.bak". A file that does not parse or
/// fails its check is renamed to "<file>.corrupt-<time>" (never overwritten), and the previous copy is tried.
class SafeJsonFile {
public:
    using Check = std::function<bool(const nlohmann::json&)>;

    /// The document at `_path`, or the previous copy when the file is damaged; nullopt when neither is usable
    /// (or there is no file). `_what` names the file in the log.
    static std::optional<nlohmann::json> Load(const std::string& _path, const Check& _valid, const std::string& _what);
    /// Keeps the current file as the previous copy, then writes `_doc` atomically; false (logged) on failure, with
    /// the file on disk untouched.
    static bool Save(const std::string& _path, const nlohmann::json& _doc, const std::string& _what);
    /// Renames a damaged file out of the way; false when it could not be moved.
    static bool SetAside(const std::string& _path, const std::string& _what);
};

}  // namespace ozla
