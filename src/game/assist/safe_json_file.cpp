/*
 * Reads and writes JSON files with a fallback copy beside each one. Load hands the path to Read,
 * which parses and checks it; on failure SetAside renames the file and the ".bak" copy goes
 * through the same Read. Save refreshes that ".bak" from the file on disk before it replaces the
 * file, so both rely on the same suffix. Nothing is remembered between calls: results show in the
 * return value and the log.
 */
#include "game/assist/safe_json_file.hpp"

#include <chrono>
#include <ctime>

#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"

namespace ozla {

namespace {

using engine::FileSystem;
using engine::Log;

// UTC time as eight digits, a dash and six digits: 15 characters, well inside the buffer. Two
// calls within one second give the same text, so SetAside has to number its names.
std::string Stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Parsed and checked, or nullopt with the reason.
std::optional<nlohmann::json> Read(const std::string& _path, const SafeJsonFile::Check& _valid, std::string& _why) {
    const auto bytes = FileSystem::ReadFile(_path);
    if (!bytes) {
        _why = "it cannot be read";
        return std::nullopt;
    }
    // With exceptions switched off, a syntax error comes back as a discarded value, which must be
    // tested before the document is used.
    auto doc = nlohmann::json::parse(*bytes, nullptr, false);
    if (doc.is_discarded()) {
        _why = "it is not JSON";
        return std::nullopt;
    }
    // A check may throw, for instance when it reads a JSON value as the wrong type; that counts as
    // a failed check, with the exception's text as the reason. An empty check accepts anything
    // that parses.
    try {
        if (_valid && !_valid(doc)) {
            _why = "its content is not valid";
            return std::nullopt;
        }
    } catch (const std::exception& _e) {
        _why = _e.what();
        return std::nullopt;
    }
    return doc;
}

}  // namespace

bool SafeJsonFile::SetAside(const std::string& _path, const std::string& _what) {
    std::string target = _path + ".corrupt-" + Stamp();
    // A taken name gets "-1", then "-2" and so on, so an earlier damaged file of the same second
    // is kept.
    for (int n = 1; FileSystem::Exists(target) && n < 1000; ++n) target = _path + ".corrupt-" + Stamp() + "-" + std::to_string(n);
    if (FileSystem::Rename(_path, target)) {
        Log::Warning(_what + ": the damaged file " + _path + " was kept as " + target);
        return true;
    }
    Log::Error(_what + ": the damaged file " + _path + " could not be set aside");
    return false;
}

std::optional<nlohmann::json> SafeJsonFile::Load(const std::string& _path, const Check& _valid, const std::string& _what) {
    const std::string backup = _path + ".bak";
    if (FileSystem::Exists(_path)) {
        std::string why;
        if (auto doc = Read(_path, _valid, why)) return doc;
        Log::Warning(_what + ": " + _path + " is damaged (" + why + ")");
        // The result is not needed here: the previous copy is tried even if the damaged file stays
        // in place.
        SetAside(_path, _what);
    }
    if (!FileSystem::Exists(backup)) return std::nullopt;
    std::string why;
    if (auto doc = Read(backup, _valid, why)) {
        Log::Warning(_what + ": restored from the previous copy " + backup);
        return doc;
    }
    Log::Warning(_what + ": the previous copy " + backup + " is no better (" + why + "); using defaults");
    return std::nullopt;
}

bool SafeJsonFile::Save(const std::string& _path, const nlohmann::json& _doc, const std::string& _what) {
    const auto slash = _path.find_last_of('/');
    if (slash != std::string::npos && !FileSystem::CreateDirectories(_path.substr(0, slash))) {
        Log::Error(_what + ": cannot create the folder of " + _path);
        return false;
    }
    if (FileSystem::Exists(_path)) {
        std::string why = "it cannot be read";
        // Failing to keep a previous copy is only a warning; the new document is still written
        // below. The preset reason serves the case where the old file could not be read.
        const auto old = FileSystem::ReadFile(_path);
        // A damaged file that could not be set aside must not replace a good previous copy.
        if (old && nlohmann::json::parse(*old, nullptr, false).is_discarded()) {
            Log::Warning(_what + ": " + _path + " is damaged; the previous copy is kept as it is");
        } else if (!old || !FileSystem::WriteFileAtomic(_path + ".bak", *old, &why)) Log::Warning(_what + ": could not keep a previous copy of " + _path + ": " + why);
    }
    std::string why;
    if (!FileSystem::WriteFileAtomic(_path, _doc.dump(1), &why)) {
        Log::Error(_what + ": writing " + _path + " failed: " + why + "; the previous file is untouched");
        return false;
    }
    return true;
}

}  // namespace ozla
