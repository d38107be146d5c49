#pragma once
#include <optional>
#include <string>

namespace engine {

/// One folder whose files live in this process's memory instead of on disk (FileSystem::KeepInMemory): the
/// file system's calls answer for paths in it as they would for a real folder that started empty. Paths are
/// plain absolute paths as FileSystem builds them.
class MemoryFolder {
public:
    /// Starts the folder `_root` empty (forgetting any earlier one); an empty root ends it.
    static void Use(const std::string& _root);
    /// Whether `_path` lies in the folder, so that the calls below answer for it.
    static bool Holds(const std::string& _path);

    static std::optional<std::string> Read(const std::string& _path);
    /// Replaces or creates the file; false with the reason when its folder is missing or a folder is in the way.
    static bool Write(const std::string& _path, const std::string& _bytes, std::string* _why = nullptr);
    static bool Append(const std::string& _path, const std::string& _bytes);
    /// Removes a file or an empty folder; false when there was none.
    static bool Remove(const std::string& _path);
    static bool Exists(const std::string& _path);
    static bool IsDirectory(const std::string& _path);
    /// Creates the folder and its parents up to the root; false when a file is in the way.
    static bool CreateDirectories(const std::string& _path);
    /// Moves a file or a folder (with what it holds) within the folder.
    static bool Rename(const std::string& _from, const std::string& _to);
};

}  // namespace engine
