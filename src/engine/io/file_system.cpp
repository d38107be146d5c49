#include "engine/io/file_system.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/log.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string StripSlash(std::string _p) {
    while (_p.size() > 1 && _p.back() == '/') _p.pop_back();
    return _p;
}

#ifdef __EMSCRIPTEN__
EM_JS(void, NotifyPageOfWrite, (const char* _path), {
    if (Module.onFileWritten) Module.onFileWritten(UTF8ToString(_path));
});
#endif

std::string DefaultDataPath() {
    if (char* pref = SDL_GetPrefPath("Ozla", "Ozla")) {
        std::string p = pref;
        SDL_free(pref);
        return StripSlash(p);
    }
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/ozla";
}
}  // namespace

FileSystem::FileSystem(std::string _assetPath, std::string _dataPath)
    : m_assetPath(StripSlash(std::move(_assetPath))), m_dataPath(_dataPath.empty() ? DefaultDataPath() : StripSlash(std::move(_dataPath))) {
    CreateDirectories(m_dataPath);
}

std::string FileSystem::AssetFile(const std::string& _relative) const {
    if (!_relative.empty() && _relative[0] == '/') return _relative;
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
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool FileSystem::WriteFile(const std::string& _path, const std::string& _bytes) {
    std::ofstream out(_path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(_bytes.data(), static_cast<std::streamsize>(_bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

bool FileSystem::WriteFileAtomic(const std::string& _path, const std::string& _bytes) {
    const fs::path target(_path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string tmp = (dir / (target.filename().string() + ".tmp")).string();
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < _bytes.size()) {
        const ssize_t n = ::write(fd, _bytes.data() + done, _bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), _path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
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
    std::error_code ec;
    return fs::remove(_path, ec) && !ec;
}

bool FileSystem::Exists(const std::string& _pathOrUrl) {
    auto p = UrlToPath(_pathOrUrl);
    std::error_code ec;
    return p && fs::exists(*p, ec);
}

bool FileSystem::IsDirectory(const std::string& _path) {
    std::error_code ec;
    return fs::is_directory(_path, ec);
}

bool FileSystem::CreateDirectories(const std::string& _path) {
    std::error_code ec;
    fs::create_directories(_path, ec);
    return fs::is_directory(_path, ec);
}

bool FileSystem::Rename(const std::string& _from, const std::string& _to) {
    std::error_code ec;
    fs::rename(_from, _to, ec);
    return !ec;
}

std::string FileSystem::ExecutableDirectory() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

}  // namespace engine
