/*
 * Imitates one folder tree in memory, with a map from path to content for files and a set of paths
 * for folders. Each public method takes the one lock, normalises its paths and then works on these
 * two containers. Use picks the root and starts the tree empty; until it names one, Holds answers
 * false for every path. A parent must exist before something is put in it, as on a disk.
 */
#include "engine/io/memory_folder.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace engine {

namespace {

// Paths are stored normalised. The root is in `dirs` as long as one is set, each entry's parent is
// in `dirs`, and no path is both a file and a folder. Both containers are sorted, so everything
// below a folder lies in one run.
struct State {
    std::mutex lock;
    std::string root;  // empty: no folder is kept in memory
    std::map<std::string, std::string> files;
    std::set<std::string> dirs;
};

State& S() {
    static State s;
    return s;
}

// Gives each path a single spelling to serve as a key: "/mem/a/../b/" becomes "/mem/b". It goes by
// the text alone, so a relative path stays relative and does not match an absolute root.
std::string Normal(const std::string& _path) {
    std::string p = std::filesystem::path(_path).lexically_normal().generic_string();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// The slash test keeps neighbours out: "/mem" contains "/mem" and "/mem/a" but not "/memory".
bool Inside(const std::string& _root, const std::string& _p) {
    return !_root.empty() && _p.compare(0, _root.size(), _root) == 0 && (_p.size() == _root.size() || _p[_root.size()] == '/');
}

std::string Parent(const std::string& _p) {
    const auto slash = _p.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : _p.substr(0, slash);
}

// Always answers false, so a caller can give the reason and fail in one statement.
bool Reason(std::string* _why, const std::string& _what, int _err) {
    if (_why) *_why = _what + " (" + std::strerror(_err) + ")";
    return false;
}

// Whether anything lies below folder `_p`.
bool HasEntries(const State& _s, const std::string& _p) {
    // The closing slash keeps "/mem/ab" from counting as part of "/mem/a". If anything lies below,
    // the first key not less than the prefix begins with it.
    const std::string prefix = _p + "/";
    const auto f = _s.files.lower_bound(prefix);
    if (f != _s.files.end() && f->first.compare(0, prefix.size(), prefix) == 0) return true;
    const auto d = _s.dirs.lower_bound(prefix);
    return d != _s.dirs.end() && d->compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// Every call drops what was held before, even for the same root.
void MemoryFolder::Use(const std::string& _root) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    s.files.clear();
    s.dirs.clear();
    s.root = _root.empty() ? std::string() : Normal(_root);
    if (!s.root.empty()) s.dirs.insert(s.root);
}

// Takes the lock for this question only, so the root could change before the caller's next call.
// The mutex is not recursive: a method here that already holds it must not call another public
// one.
bool MemoryFolder::Holds(const std::string& _path) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    return !s.root.empty() && Inside(s.root, Normal(_path));
}

std::optional<std::string> MemoryFolder::Read(const std::string& _path) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    const auto it = s.files.find(Normal(_path));
    if (it == s.files.end()) return std::nullopt;
    return it->second;
}

bool MemoryFolder::Write(const std::string& _path, const std::string& _bytes, std::string* _why) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    const std::string p = Normal(_path);
    if (s.dirs.count(p)) return Reason(_why, "a folder is in the way", EISDIR);
    // Folders are not made on the way; CreateDirectories has to come first.
    if (!s.dirs.count(Parent(p))) return Reason(_why, "cannot create a file in " + Parent(p), ENOENT);
    s.files[p] = _bytes;
    return true;
}

bool MemoryFolder::Append(const std::string& _path, const std::string& _bytes) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    const std::string p = Normal(_path);
    if (s.dirs.count(p) || !s.dirs.count(Parent(p))) return false;
    // Creates the file when it is missing, as opening for append does on disk.
    s.files[p] += _bytes;
    return true;
}

bool MemoryFolder::Remove(const std::string& _path) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    const std::string p = Normal(_path);
    if (s.files.erase(p)) return true;
    // The root and folders with content stay, which keeps every entry's parent in place.
    if (p == s.root || !s.dirs.count(p) || HasEntries(s, p)) return false;
    s.dirs.erase(p);
    return true;
}

bool MemoryFolder::Exists(const std::string& _path) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    const std::string p = Normal(_path);
    return s.files.count(p) || s.dirs.count(p);
}

bool MemoryFolder::IsDirectory(const std::string& _path) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.dirs.count(Normal(_path)) > 0;
}

// Climbs from the path to the nearest existing folder and collects what is missing: with only
// "/mem" there, "/mem/a/b" collects itself and "/mem/a". Nothing is added until the climb is done,
// so a file in the way leaves the tree unchanged.
bool MemoryFolder::CreateDirectories(const std::string& _path) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    std::vector<std::string> chain;
    for (std::string p = Normal(_path); Inside(s.root, p) && !s.dirs.count(p); p = Parent(p)) {
        if (s.files.count(p)) return false;
        chain.push_back(p);
    }
    s.dirs.insert(chain.begin(), chain.end());
    // A path outside the root skips the loop and ends here as false.
    return Inside(s.root, Normal(_path));
}

bool MemoryFolder::Rename(const std::string& _from, const std::string& _to) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    const std::string from = Normal(_from);
    const std::string to = Normal(_to);
    if (!Inside(s.root, from) || !Inside(s.root, to) || from == s.root || !s.dirs.count(Parent(to))) return false;
    // Has to come before the folder checks, which would refuse this as a move into itself.
    if (from == to) return s.files.count(from) || s.dirs.count(from);
    if (auto f = s.files.find(from); f != s.files.end()) {
        if (s.dirs.count(to)) return false;
        // Taken out before the erase destroys the entry; a file already at `to` is replaced.
        std::string bytes = std::move(f->second);
        s.files.erase(f);
        s.files[to] = std::move(bytes);
        return true;
    }
    // A folder: onto nothing or an empty folder, never into itself.
    if (!s.dirs.count(from) || s.files.count(to) || (s.dirs.count(to) && HasEntries(s, to)) || Inside(from, to)) return false;
    const std::string prefix = from + "/";
    std::map<std::string, std::string> movedFiles;
    for (auto it = s.files.lower_bound(prefix); it != s.files.end() && it->first.compare(0, prefix.size(), prefix) == 0;) {
        // Cutting at from.size() keeps the slash: moving "/mem/a" to "/mem/b" turns "/mem/a/x"
        // into "/mem/b" + "/x".
        movedFiles[to + it->first.substr(from.size())] = std::move(it->second);
        it = s.files.erase(it);
    }
    std::vector<std::string> movedDirs;
    for (auto it = s.dirs.lower_bound(prefix); it != s.dirs.end() && it->compare(0, prefix.size(), prefix) == 0;) {
        movedDirs.push_back(to + it->substr(from.size()));
        it = s.dirs.erase(it);
    }
    // The folder itself lacks the closing slash of the prefix, so the loops above did not move it.
    s.dirs.erase(from);
    s.dirs.insert(to);
    s.dirs.insert(movedDirs.begin(), movedDirs.end());
    for (auto& [k, v] : movedFiles) s.files[k] = std::move(v);
    return true;
}

}  // namespace engine
