/*
 * Reads, writes, moves and removes whole files, reporting failure through the return value. The
 * file operations first ask MemoryFolder whether it holds the path and pass the work on if so;
 * otherwise they go to the disk. An object adds only the two base folders, made absolute and
 * stripped of trailing slashes when it is built, while the operations themselves are static.
 * KeepInMemory has to come before an object is built if its data folder is to be created in
 * memory.
 */
#include "engine/io/file_system.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/log.hpp"
#include "engine/io/memory_folder.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Leaves a lone "/" as it is, since stripping it would turn the root into an empty path.
std::string StripSlash(std::string _p) {
    while (_p.size() > 1 && _p.back() == '/') _p.pop_back();
    return _p;
}

#ifdef __EMSCRIPTEN__
// The page's handler is optional; without one the call does nothing.
EM_JS(void, NotifyPageOfWrite, (const char* _path), {
    if (Module.onFileWritten) Module.onFileWritten(UTF8ToString(_path));
});
#endif

// SDL's buffer is copied before it is freed, and its path ends in a separator, hence the
// stripping. If SDL has no answer, the folder goes under HOME, or under the current folder when
// HOME is not set.
std::string DefaultDataPath() {
    if (char* pref = SDL_GetPrefPath("Ozla", "Ozla")) {
        std::string p = pref;
        SDL_free(pref);
        return StripSlash(p);
    }
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/ozla";
}


// Folders are kept absolute: paths built from them are then never taken as relative to the folder a second time.
std::string Absolute(const std::string& _p) {
    // Making a URL or "jar:" location absolute would put the current folder in front of it and
    // spoil it.
    if (_p.empty() || _p.find("://") != std::string::npos || _p.rfind("jar:", 0) == 0) return _p;
    std::error_code ec;
    const fs::path abs = fs::absolute(_p, ec);
    // Works on the text alone, so the folder need not exist and links are not followed:
    // "saves/../data" under "/work" becomes "/work/data".
    return ec ? _p : abs.lexically_normal().string();
}
}  // namespace

FileSystem::FileSystem(std::string _assetPath, std::string _dataPath)
    : m_assetPath(StripSlash(Absolute(_assetPath))),
      m_dataPath(_dataPath.empty() ? DefaultDataPath() : StripSlash(Absolute(_dataPath))) {
    CreateDirectories(m_dataPath);
}

std::string FileSystem::AssetFile(const std::string& _relative) const {
    if (!_relative.empty() && _relative[0] == '/') return _relative;
    // The dereference holds because UrlToPath always has an answer for this prefix.
    if (_relative.rfind("file://", 0) == 0) return *UrlToPath(_relative);
    return m_assetPath + "/" + _relative;
}

std::optional<std::string> FileSystem::UrlToPath(const std::string& _u) {
    if (_u.rfind("file://", 0) == 0) return _u.substr(7);
    if (_u.find("://") != std::string::npos || _u.rfind("jar:", 0) == 0) return std::nullopt;
    return _u;
}

std::optional<std::string> FileSystem::ReadFile(const std::string& _pathOrUrl) {
    auto path = UrlToPath(_pathOrUrl);
    if (path && MemoryFolder::Holds(*path)) return MemoryFolder::Read(*path);
    if (!path || IsDirectory(*path)) return std::nullopt;  // a folder opens as an empty stream, which is no file
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file sets the fail flag on `ss`, which is not tested, so it is read as an empty
    // string and not as a failure.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

// Opening empties the file at once, so a failure later on loses the old content; WriteFileAtomic
// avoids that.
bool FileSystem::WriteFile(const std::string& _path, const std::string& _bytes) {
    if (MemoryFolder::Holds(_path)) return MemoryFolder::Write(_path, _bytes);
    std::ofstream out(_path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(_bytes.data(), static_cast<std::streamsize>(_bytes.size()));
    // Pushes buffered bytes out now, so that an error in writing them shows in the result.
    out.flush();
    return static_cast<bool>(out);
}

// Follows links in the last part of the path only. A path that does not exist is no link and comes
// back unchanged.
std::string FileSystem::ResolveLinks(const std::string& _path) {
    if (MemoryFolder::Holds(_path)) return _path;
    fs::path p(_path);
    std::error_code ec;
    // Bounded like the kernel's own limit, so a loop of links ends.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative link counts from the folder it lies in: "/a/link" naming "../b/f" leads to
        // "/a/../b/f".
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p.string();
}

bool FileSystem::WriteFileAtomic(const std::string& _path, const std::string& _bytes, std::string* _why) {
    const auto fail = [&](const std::string& _what, int _err) {
        if (_why) *_why = _what + " (" + std::strerror(_err) + ")";
        return false;
    };
    if (MemoryFolder::Holds(_path)) return MemoryFolder::Write(_path, _bytes, _why);
    const fs::path target(ResolveLinks(_path));
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    // Checked first, so that a folder in the way is reported before any data is written.
    if (fs::is_directory(target, ec)) return fail("a folder is in the way", EISDIR);
    // A name per process and call: two writers never share a temporary file.
    static std::atomic<unsigned> counter{0};
    // Lies beside the target because rename cannot cross file systems. The third call in process
    // 812 for "/data/save.bin" uses "/data/save.bin.tmp-812-3".
    const std::string tmp =
        (dir / (target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter))).string();
    // O_EXCL refuses a name that already exists. The mode also becomes that of the target, as the
    // new file replaces the old one.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot create a file in " + dir.string(), errno);
    std::size_t done = 0;
    // One write may take only part of the bytes, so each round goes on from `done`.
    while (done < _bytes.size()) {
        const ssize_t n = ::write(fd, _bytes.data() + done, _bytes.size() - done);
        if (n <= 0) {
            // Kept before the clean-up, since close and unlink may change errno. A write of 0
            // bytes sets no errno, so it is reported as a full disk.
            const int err = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("cannot write", err);
        }
        done += static_cast<std::size_t>(n);
    }
    // Must come before the rename; otherwise a crash could leave the target's name on a file whose
    // data never reached the disk.
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("cannot write", err);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot write", err);
    }
    // Replaces the target in one step, so a reader sees the old content or the new, never a mix.
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot replace the file", err);
    }
    // Makes the rename itself last through a crash. The new content is already in place, so a
    // failure here does not change the result.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
#ifdef __EMSCRIPTEN__
    // The page copies the save folder to the browser's storage; fsync alone does not reach it.
    NotifyPageOfWrite(_path.c_str());
#endif
    return true;
}

bool FileSystem::DeleteFile(const std::string& _path) {
    if (MemoryFolder::Holds(_path)) return MemoryFolder::Remove(_path);
    std::error_code ec;
    // A path that was not there answers false; an empty folder is removed like a file.
    return fs::remove(_path, ec) && !ec;
}

bool FileSystem::Exists(const std::string& _pathOrUrl) {
    auto p = UrlToPath(_pathOrUrl);
    if (p && MemoryFolder::Holds(*p)) return MemoryFolder::Exists(*p);
    std::error_code ec;
    return p && fs::exists(*p, ec);
}

bool FileSystem::IsDirectory(const std::string& _path) {
    if (MemoryFolder::Holds(_path)) return MemoryFolder::IsDirectory(_path);
    std::error_code ec;
    return fs::is_directory(_path, ec);
}

bool FileSystem::CreateDirectories(const std::string& _path) {
    if (MemoryFolder::Holds(_path)) return MemoryFolder::CreateDirectories(_path);
    std::error_code ec;
    fs::create_directories(_path, ec);
    // Asks for the outcome because create_directories also answers false when the folder was
    // already there.
    return fs::is_directory(_path, ec);
}

bool FileSystem::Rename(const std::string& _from, const std::string& _to) {
    const bool from = MemoryFolder::Holds(_from), to = MemoryFolder::Holds(_to);
    if (from || to) return from && to && MemoryFolder::Rename(_from, _to);  // no move between memory and disk
    std::error_code ec;
    fs::rename(_from, _to, ec);
    return !ec;
}

bool FileSystem::AppendFile(const std::string& _path, const std::string& _bytes) {
    if (MemoryFolder::Holds(_path)) return MemoryFolder::Append(_path, _bytes);
    std::ofstream out(_path, std::ios::binary | std::ios::app);
    if (!out) return false;
    out.write(_bytes.data(), static_cast<std::streamsize>(_bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

void FileSystem::KeepInMemory(const std::string& _folder) { MemoryFolder::Use(_folder); }

std::string FileSystem::ExecutableDirectory() {
    std::error_code ec;
    // This link exists on Linux; where it cannot be read the current folder is used.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

}  // namespace engine
