#pragma once
#include <optional>
#include <string>

namespace engine {

/// Whole-file access to the read-only asset folder and the per-user data folder.
/// Paths may be plain paths or "file://" URLs; relative asset paths are taken under the asset folder.
class FileSystem {
public:
    FileSystem(std::string _assetPath, std::string _dataPath);

    /// Read-only asset folder, without a trailing slash.
    const std::string& assetPath() const { return m_assetPath; }
    /// Writable per-user folder, without a trailing slash; created on first use.
    const std::string& dataPath() const { return m_dataPath; }

    /// An asset path relative to the asset folder, as an absolute path.
    std::string AssetFile(const std::string& _relative) const;
    /// "file://…" and plain paths to a plain path; other URL forms answer nullopt.
    static std::optional<std::string> UrlToPath(const std::string& _pathOrUrl);

    static std::optional<std::string> ReadFile(const std::string& _pathOrUrl);
    /// Writes the whole file (not atomically); false on failure.
    static bool WriteFile(const std::string& _path, const std::string& _bytes);
    /// Writes through a temporary file in the same folder, fsyncs it, renames it over the target and fsyncs the folder.
    /// A target that is a symbolic link is written through to the file it names (the link stays). Each call uses a
    /// temporary name of its own and removes it on failure; `_why` then gets the reason ("No space left on device"…).
    static bool WriteFileAtomic(const std::string& _path, const std::string& _bytes, std::string* _why = nullptr);
    /// The file a path ends at once symbolic links are followed (the path itself when it is no link).
    static std::string ResolveLinks(const std::string& _path);
    static bool DeleteFile(const std::string& _path);
    static bool Exists(const std::string& _pathOrUrl);
    static bool IsDirectory(const std::string& _path);
    /// Creates the folder and its parents; true when it exists afterwards.
    static bool CreateDirectories(const std::string& _path);
    static bool Rename(const std::string& _from, const std::string& _to);
    /// Adds to the end of the file (creating it); false on failure.
    static bool AppendFile(const std::string& _path, const std::string& _bytes);

    /// From now on the files under `_folder` (an absolute path; empty: none) live in this process's memory: written,
    /// read, renamed and removed there, never on disk, with the answers of a real folder that started empty. For a
    /// process whose files nobody reads after it (the bot's runs); call it before other threads use files.
    static void KeepInMemory(const std::string& _folder);

    /// Folder of the running executable.
    static std::string ExecutableDirectory();

private:
    std::string m_assetPath;
    std::string m_dataPath;
};

}  // namespace engine
