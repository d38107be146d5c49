/*
 * Loads animator controllers and clips from the asset folder and shares each parsed result through
 * a static cache. A lookup resolves the path to a key, answers from the cache if it can, and
 * otherwise reads, parses and stores the outcome. The functions that take text skip the disk and
 * store under the same keys, so later lookups find what they put there.
 */
#include "engine/anim/anim_assets.hpp"

#include <unordered_map>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"

namespace engine {

namespace {

// A null pointer stored under a key records a failed load, which differs from a key that is absent
// and still has to be tried.
struct Caches {
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers;
    std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> clips;
};

// The static local is built on first use, so it is ready even for a call made during static
// initialisation.
Caches& TheCaches() {
    static Caches c;
    return c;
}

// Two engines with different asset folders must not share entries for the same relative path.
std::string KeyOf(const std::string& _path) {
    Engine* e = Engine::Current();
    return e ? e->files().AssetFile(_path) : _path;
}

// Logs the reason itself, either no running engine or no such file, so callers only need to test
// the result.
std::optional<std::string> ReadAsset(const std::string& _path, const char* _kind) {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error(std::string("cannot load ") + _kind + " '" + _path + "': no engine is running");
        return std::nullopt;
    }
    auto text = FileSystem::ReadFile(e->files().AssetFile(_path));
    if (!text) Log::Error(std::string(_kind) + " '" + _path + "' not found in the asset folder");
    return text;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimAssets::Controller(const std::string& _path) {
    auto& cache = TheCaches().controllers;
    const std::string key = KeyOf(_path);
    // A hit on a null entry returns null here without another read or log line.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Reserve the slot first so a clip lookup during parsing cannot recurse into the same controller.
    cache[key] = nullptr;
    std::shared_ptr<const AnimatorController> c;
    if (auto text = ReadAsset(_path, "animator controller")) c = AnimatorController::Parse(*text, _path);
    cache[key] = c;
    return c;
}

std::shared_ptr<const AnimationClip> AnimAssets::Clip(const std::string& _path) {
    auto& cache = TheCaches().clips;
    const std::string key = KeyOf(_path);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const AnimationClip> c;
    if (auto text = ReadAsset(_path, "animation clip")) c = AnimationClip::Parse(*text, _path);
    cache[key] = c;
    return c;
}

// Overwrites what the path had before. Text that does not parse stores null, so later Controller
// calls for that path answer null without looking on disk.
std::shared_ptr<const AnimatorController> AnimAssets::AddControllerFromText(const std::string& _path, const std::string& _json) {
    auto c = AnimatorController::Parse(_json, _path);
    TheCaches().controllers[KeyOf(_path)] = c;
    return c;
}

std::shared_ptr<const AnimationClip> AnimAssets::AddClipFromText(const std::string& _path, const std::string& _json) {
    auto c = AnimationClip::Parse(_json, _path);
    TheCaches().clips[KeyOf(_path)] = c;
    return c;
}

// Recorded failures go too, so the next lookup of a path that failed reads the disk again.
void AnimAssets::Clear() {
    TheCaches().controllers.clear();
    TheCaches().clips.clear();
}

}  // namespace engine
