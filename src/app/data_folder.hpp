#pragma once
#include <string>

namespace ozla {

/// The per-user data folder of a run, checked and locked: only one game at a time reads and writes its save.
/// The lock is an flock on `ozla.lock` inside the folder; the kernel drops it when the holder exits or crashes,
/// so a stale lock file never keeps the player out.
class DataFolder {
public:
    DataFolder() = default;
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    /// Checks that `_path` is a folder this process can write, then takes its lock. False with the reason in
    /// `_why` (a file in the way, no write permission, another game holding the lock).
    bool Open(const std::string& _path, std::string& _why);
    bool isLocked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace ozla
