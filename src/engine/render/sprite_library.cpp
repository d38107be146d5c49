/*
 * Turns a sprite ref into a texture path, pixel rectangle, pivot and scale, reading atlas JSON and
 * image headers but no pixels. Resolve caches one entry per absolute path and region; on a miss it
 * takes the region from an atlas, which LoadAtlas parses once, or measures a single image.
 * Failures are cached as well, so a broken asset is logged once and stays a placeholder until
 * Clear. Clear empties both caches and raises the generation, which tells holders of returned
 * references to resolve again.
 */
#include "engine/render/sprite_library.hpp"

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"
#include "engine/render/image_decoder.hpp"

namespace engine {

namespace {

// One texture of an atlas; an atlas in pages has several, and each is loaded when a sprite on it is first drawn.
struct AtlasPage {
    std::string texturePath;
    glm::vec2 textureSize{0.f};  // zero when the image's header could not be read
};

// ok turns true only once the JSON has been read to its end; single bad pages or sprites do not
// make it false. Resolve uses it to avoid a second error for an atlas that already logged its own.
struct Atlas {
    bool ok = false;
    std::vector<AtlasPage> pages;
    std::unordered_map<std::string, SpriteInfo> sprites;
};

// In both maps a null pointer means "not tried yet"; a failed load leaves a filled entry and is
// not tried again.
struct LibraryState {
    std::unordered_map<std::string, std::unique_ptr<Atlas>> atlases;        // by absolute atlas path
    std::unordered_map<std::string, std::unique_ptr<SpriteInfo>> sprites;   // by absolute "path#region"
};

LibraryState& State() {
    static LibraryState s;
    return s;
}

// Keeps the trailing slash so a file name can be appended directly: "a/b.json" gives "a/", and
// "b.json" gives an empty string.
std::string FolderOf(const std::string& _path) {
    const auto slash = _path.rfind('/');
    return slash == std::string::npos ? std::string() : _path.substr(0, slash + 1);
}

bool EndsWith(const std::string& _s, const std::string& _suffix) {
    return _s.size() >= _suffix.size() && _s.compare(_s.size() - _suffix.size(), _suffix.size(), _suffix) == 0;
}

// Accepts only an array of exactly _n numbers; _out must have room for that many floats.
bool ReadVec(const nlohmann::json& _j, float* _out, int _n) {
    if (!_j.is_array() || static_cast<int>(_j.size()) != _n) return false;
    for (int i = 0; i < _n; ++i) {
        if (!_j[i].is_number()) return false;
        _out[i] = _j[i].get<float>();
    }
    return true;
}

Atlas& LoadAtlas(const std::string& _path) {
    auto& slot = State().atlases[_path];
    if (slot) return *slot;
    // The slot is filled before the file is read, so each early return below leaves an atlas with
    // ok false in the cache.
    slot = std::make_unique<Atlas>();
    Atlas& atlas = *slot;
    auto text = FileSystem::ReadFile(_path);
    if (!text) {
        Log::Error("sprite atlas " + _path + ": file not found");
        return atlas;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, tested on the
    // next line.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("sprite atlas " + _path + ": not a JSON object");
        return atlas;
    }
    // One "texture", or "textures": the pages, each sprite naming its "page" (default 0).
    std::vector<std::string> files;
    const auto tex = j.find("texture");
    const auto texs = j.find("textures");
    // A non-empty "textures" array wins over "texture". An entry that is not a string becomes an
    // empty name instead of being skipped, so the page numbers after it do not shift.
    if (texs != j.end() && texs->is_array() && !texs->empty()) {
        for (const auto& t : *texs) files.push_back(t.is_string() ? t.get<std::string>() : std::string());
    } else if (tex != j.end() && tex->is_string()) {
        files.push_back(tex->get<std::string>());
    } else {
        Log::Error("sprite atlas " + _path + ": \"texture\" must name the PNG (or \"textures\" its pages)");
        return atlas;
    }
    for (const std::string& file : files) {
        // The page is added before its checks for the same reason: a bad page keeps its index,
        // with a zero textureSize to mark it.
        AtlasPage& page = atlas.pages.emplace_back();
        if (file.empty()) {
            Log::Error("sprite atlas " + _path + ": page " + std::to_string(atlas.pages.size() - 1) + " must name a PNG");
            continue;
        }
        page.texturePath = FolderOf(_path) + file;
        int w = 0, h = 0;
        std::string why;
        if (ImageDecoder::ReadFileSize(page.texturePath, w, h, &why)) page.textureSize = {w, h};
        else Log::Error("sprite atlas " + _path + ": cannot read image " + page.texturePath + " (" + why + ")");
    }
    const float ppu = j.value("pixelsPerUnit", 100.f);
    const bool point = j.value("filter", std::string("linear")) == "point";
    const auto sprites = j.find("sprites");
    if (sprites == j.end() || !sprites->is_object()) {
        Log::Error("sprite atlas " + _path + ": \"sprites\" must be an object");
        return atlas;
    }
    for (const auto& [name, s] : sprites->items()) {
        float r[4];
        // A sprite refused here is left out of the atlas, so a later Resolve of it reports a
        // missing region.
        if (!s.is_object() || !s.contains("rect") || !ReadVec(s["rect"], r, 4) || r[2] <= 0.f || r[3] <= 0.f) {
            Log::Error("sprite atlas " + _path + ": sprite \"" + name + "\" needs \"rect\": [x, y, w, h] with positive size");
            continue;
        }
        const auto pageField = s.find("page");
        // The unsigned test rejects negative and fractional indices before the range test; with
        // two pages, 0 and 1 pass. Both branches above give at least one page, so the default 0
        // exists.
        const bool pageOk = pageField == s.end() || (pageField->is_number_unsigned() && pageField->get<std::size_t>() < atlas.pages.size());
        if (!pageOk) {
            Log::Error("sprite atlas " + _path + ": sprite \"" + name + "\" names a page the atlas does not have");
            continue;
        }
        const AtlasPage& page = atlas.pages[pageField == s.end() ? 0 : pageField->get<std::size_t>()];
        SpriteInfo info;
        // A sprite on an unreadable page becomes a placeholder but keeps its own rect and scale:
        // 200x100 pixels at 100 per unit still measures 2x1 units. The 64x64 texture size keeps
        // uv() from dividing by zero.
        info.texturePath = page.textureSize.x > 0 ? page.texturePath : std::string();
        info.textureSize = page.textureSize.x > 0 ? page.textureSize : glm::vec2(64.f);
        info.pointFilter = point;
        info.pixelsPerUnit = ppu;
        info.rect = {r[0], r[1], r[2], r[3]};
        if (s.contains("pivot") && !ReadVec(s["pivot"], &info.pivot.x, 2))
            Log::Warning("sprite atlas " + _path + ": sprite \"" + name + "\" has a bad pivot; using the centre");
        const float own = s.value("pixelsPerUnit", ppu);
        // SpriteInfo::size() divides by this value, so zero or less is replaced by 100.
        info.pixelsPerUnit = own > 0.f ? own : 100.f;
        info.placeholder = info.texturePath.empty();
        atlas.sprites.emplace(name, info);
    }
    atlas.ok = true;
    return atlas;
}

}  // namespace

std::string SpriteLibrary::AssetPath(const std::string& _relative) {
    if (Engine* e = Engine::Current()) return e->files().AssetFile(_relative);
    return _relative;
}

// The reference stays valid until Clear, since each entry has its own heap object that later
// insertions do not move.
const SpriteInfo& SpriteLibrary::Resolve(const SpriteRef& _ref) {
    // An empty ref shares this one entry, whose zero rect gives a zero size, unlike the 1x1
    // placeholder.
    static const SpriteInfo kNone = [] {
        SpriteInfo i;
        i.rect = {0.f, 0.f, 0.f, 0.f};
        return i;
    }();
    if (_ref.empty()) return kNone;
    const std::string path = AssetPath(_ref.asset);
    const std::string key = path + "#" + _ref.region;
    auto& slot = State().sprites[key];
    if (slot) return *slot;
    // Starts as the default placeholder, 64 pixels at 64 per unit, which the failure paths below
    // return unchanged.
    slot = std::make_unique<SpriteInfo>();
    SpriteInfo& info = *slot;
    // The ending alone decides between atlas and image. For a plain image the region is ignored,
    // though it still makes a separate cache entry.
    if (EndsWith(path, ".json")) {
        Atlas& atlas = LoadAtlas(path);
        auto it = atlas.sprites.find(_ref.region);
        if (it != atlas.sprites.end()) info = it->second;
        else if (atlas.ok) Log::Error("sprite " + _ref.ToString() + ": no region \"" + _ref.region + "\" in the atlas");
        return info;
    }
    int w = 0, h = 0;
    std::string why;
    if (!ImageDecoder::ReadFileSize(path, w, h, &why)) {
        Log::Error("sprite " + _ref.ToString() + ": cannot read image " + path + " (" + why + ")");
        return info;
    }
    info.texturePath = path;
    info.textureSize = {w, h};
    info.rect = {0.f, 0.f, float(w), float(h)};
    info.pixelsPerUnit = 100.f;
    info.placeholder = false;
    return info;
}

// Fills only the atlas cache; the per-sprite entries are still made by Resolve. A repeated call
// answers the cached result, even a failure.
bool SpriteLibrary::Preload(const std::string& _atlasAsset) { return LoadAtlas(AssetPath(_atlasAsset)).ok; }

namespace {
// Starts at 1, so a holder that begins with 0 sees a mismatch and resolves on first use.
unsigned g_libraryGeneration = 1;
}

unsigned SpriteLibrary::Generation() { return g_libraryGeneration; }

void SpriteLibrary::Clear() {
    ++g_libraryGeneration;
    State().atlases.clear();
    State().sprites.clear();
}

}  // namespace engine
