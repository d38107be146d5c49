/*
 * Turns image files and raw RGBA pixels into GL textures, keeps them until nobody asks for them
 * any more, and builds render targets on the same upload path. Worker threads read and decode
 * files; the GL uploads happen in the calls that collect the results. Load, Prefetch, DecodeAhead,
 * AdoptDecodes and NextFrame share one cache state without a lock, so they must be called from one
 * thread. An image queued by DecodeAhead leaves the pending map through AdoptDecodes, Load or
 * Prefetch, whichever claims it first. Textures and framebuffers remember the context generation
 * they were made under, which decides whether their GL names may still be deleted.
 */
#include "engine/render/texture.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/render/gl_api.hpp"

#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/image_decoder.hpp"
#include "engine/render/render_target.hpp"
#include "engine/render/texture_cache.hpp"

namespace engine {

namespace gl {
namespace {
// The live context's number, 0 while there is none. The counter survives a loss, so alive, lost,
// alive gives 1, 0, 2 and names from the first context are not taken for names of the second.
unsigned g_generation = 0;
unsigned g_counter = 0;
}  // namespace
unsigned ContextGeneration() { return g_generation; }
void SetContextAlive(bool _alive) {
    if (_alive) g_generation = ++g_counter;
    else g_generation = 0;
}
}  // namespace gl

namespace {
// Ids start at 1 and keep counting through Clear and context loss, so a reloaded image gets a new
// id.
std::atomic<std::uint64_t> g_nextTextureId{1};

// An image decoding ahead of its first use, on a worker thread.
struct PendingDecode {
    // Invalid while the image is only queued, valid once StartQueuedDecodes has launched it; the
    // functions below tell the two states apart by valid().
    std::future<std::optional<DecodedImage>> image;
    std::string path;
    Texture::Filter filter = Texture::Filter::Linear;
};

struct CacheState {
    // Keyed by path plus filter suffix. After a failed load the slot holds the shared placeholder.
    std::unordered_map<std::string, std::shared_ptr<Texture>> byPath;
    std::unordered_map<std::string, std::uint64_t> lastAsked;  // frame of the last Load or upload, by cache key
    std::uint64_t frame = 0;
    std::unordered_map<std::string, PendingDecode> pending;  // by cache key
    std::shared_ptr<Texture> placeholder, white, dot;
};
CacheState& Cache() {
    static CacheState s;
    return s;
}
}  // namespace

// Stamps the current generation, so _handle must be 0 or a name created in the context that is
// live now.
Texture::Texture(int _width, int _height, unsigned _handle, std::string _path, bool _placeholder)
    : m_width(_width), m_height(_height), m_handle(_handle), m_contextGeneration(gl::ContextGeneration()), m_path(std::move(_path)),
      m_placeholder(_placeholder), m_id(g_nextTextureId++) {}

Texture::~Texture() {
    // After a context loss the same number may name somebody else's texture in the new context, so
    // the name is deleted only under the generation that made it.
    if (m_handle && m_contextGeneration != 0 && m_contextGeneration == gl::ContextGeneration()) {
        GLuint h = m_handle;
        glDeleteTextures(1, &h);
    }
}

// _rgba is either null or _width * _height * 4 bytes. With null, GL allocates storage without
// contents, and the opacity and visible-row scan is skipped, leaving Texture's defaults.
std::shared_ptr<Texture> TextureCache::FromPixels(int _width, int _height, const std::uint8_t* _rgba, Texture::Filter _filter, std::string _path,
                                                  bool _placeholder) {
    GLuint h = 0;
    if (gl::ContextGeneration() != 0) {
        glGenTextures(1, &h);
        glBindTexture(GL_TEXTURE_2D, h);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _rgba);
        const GLint f = _filter == Texture::Filter::Point ? GL_NEAREST : GL_LINEAR;
        // GL's default minifying filter expects mipmaps, and level 0 is the one level uploaded;
        // without this line the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    auto tex = std::make_shared<Texture>(_width, _height, h, std::move(_path), _placeholder);
    if (_rgba) {
        const std::size_t n = std::size_t(_width) * std::size_t(_height);
        bool opaque = true;
        // Looks at the alpha byte of each pixel and stops at the first one below 255.
        for (std::size_t i = 0; i < n && opaque; ++i) opaque = _rgba[i * 4 + 3] == 255;
        tex->SetOpaque(opaque);
        if (!opaque) {
            const auto rowVisible = [&](int _y) {
                const std::uint8_t* row = _rgba + std::size_t(_y) * std::size_t(_width) * 4;
                for (int x = 0; x < _width; ++x)
                    if (row[std::size_t(x) * 4 + 3] != 0) return true;
                return false;
            };
            // Closes in from both ends: a 4-row image whose rows 0 and 3 are empty gives first 1
            // and last 2.
            int first = 0, last = _height - 1;
            while (first < _height && !rowVisible(first)) ++first;
            while (last > first && !rowVisible(last)) --last;
            // In a fully transparent image first runs up to _height and -1 is stored, which
            // lastVisibleRow() reads as the bottom row. For height 4 the range is 4 to 3, so it is
            // empty.
            tex->SetVisibleRows(first, first < _height ? last : -1);
        }
    }
    return tex;
}

std::shared_ptr<Texture> TextureCache::Placeholder() {
    auto& s = Cache().placeholder;
    if (!s) {
        constexpr int n = 64, cell = 8;
        std::vector<std::uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Cells are 8 pixels wide: pixel (8, 0) has cell sum 1 and is black, pixel (8, 8)
                // has sum 2 and is magenta.
                const bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
                std::uint8_t* p = &px[(y * n + x) * 4];
                p[0] = magenta ? 255 : 0;
                p[1] = 0;
                p[2] = magenta ? 255 : 0;
                p[3] = 255;
            }
        // The placeholder flag matters beyond drawing: NextFrame keeps cache slots whose texture
        // carries it.
        s = FromPixels(n, n, px.data(), Texture::Filter::Point, "<placeholder>", true);
    }
    return s;
}

std::shared_ptr<Texture> TextureCache::White() {
    auto& s = Cache().white;
    if (!s) {
        const std::uint8_t px[4] = {255, 255, 255, 255};
        s = FromPixels(1, 1, px, Texture::Filter::Point, "<white>");
    }
    return s;
}

std::shared_ptr<Texture> TextureCache::ParticleDot() {
    auto& s = Cache().dot;
    if (!s) {
        constexpr int n = 32;
        std::vector<std::uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Maps pixel centres to the range -1 to 1, so the dot is symmetric: column 0 gives
                // -0.96875 and column 31 gives 0.96875.
                const float dx = (x + 0.5f) / n * 2.f - 1.f, dy = (y + 0.5f) / n * 2.f - 1.f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Solid out to 0.6 of the radius, then a linear fall to nothing at the edge; at
                // distance 0.8 the alpha is 0.2 / 0.4, about half.
                const float a = d >= 1.f ? 0.f : (d < 0.6f ? 1.f : (1.f - d) / 0.4f);
                std::uint8_t* p = &px[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(a * 255.f + 0.5f);
            }
        s = FromPixels(n, n, px.data(), Texture::Filter::Linear, "<particle>");
    }
    return s;
}

namespace {
// The filter is set on the GL texture itself, so one path asked for with both filters needs two
// entries, "a.png|p" and "a.png|l".
std::string CacheKey(const std::string& _path, Texture::Filter _filter) { return _path + (_filter == Texture::Filter::Point ? "|p" : "|l"); }
// Runs on worker threads as well, so it must stay clear of Cache() and GL.
std::optional<DecodedImage> DecodeFile(const std::string& _path) {
    auto bytes = FileSystem::ReadFile(_path);
    if (!bytes) return std::nullopt;
    return ImageDecoder::Decode(*bytes);
}

// Decoded images wait in memory for their GL upload; this many decode at once.
constexpr std::size_t kDecodesInFlight = 3;

// Starts queued decodes ahead while fewer than kDecodesInFlight are started and not yet made into textures.
void StartQueuedDecodes() {
    // A decode that has finished but was not collected still counts, because its pixels are still
    // in memory.
    std::size_t started = 0;
    for (const auto& [key, p] : Cache().pending) started += p.image.valid() ? 1 : 0;
    // Decodes start in the map's iteration order, which need not be the order they were asked for.
    for (auto& [key, p] : Cache().pending) {
        if (started >= kDecodesInFlight) return;
        if (p.image.valid()) continue;
        p.image = std::async(std::launch::async, [path = p.path] { return DecodeFile(path); });
        ++started;
    }
}
}  // namespace

bool TextureCache::IsCached(const std::string& _path, Texture::Filter _filter) {
    auto it = Cache().byPath.find(CacheKey(_path, _filter));
    // A slot holding the placeholder counts as cached too, so Prefetch and DecodeAhead do not
    // retry a failed image before Clear.
    return it != Cache().byPath.end() && it->second;
}

void TextureCache::Prefetch(const std::vector<std::pair<std::string, Texture::Filter>>& _images) {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads; Load decodes each image when it is first asked for.
    (void)_images;
    return;
#endif
    struct Job {
        std::string path;
        Texture::Filter filter;
        std::future<std::optional<DecodedImage>> image;
    };
    std::vector<Job> jobs;
    for (const auto& image : _images) {
        // Plain names, not structured bindings: the web's clang 14 cannot capture those in the lambda.
        const std::string& path = image.first;
        const Texture::Filter filter = image.second;
        if (IsCached(path, filter)) continue;
        // The same image listed twice would otherwise be decoded twice for one cache slot.
        if (std::any_of(jobs.begin(), jobs.end(), [&](const Job& _j) { return _j.path == path && _j.filter == filter; })) continue;
        jobs.push_back({path, filter, {}});
    }
    std::size_t ahead = 0;
    for (Job& j : jobs) {
        // Claims what DecodeAhead queued: a running decode hands over its future, while one not
        // yet started just loses its entry and is decoded from here.
        auto it = Cache().pending.find(CacheKey(j.path, j.filter));
        if (it == Cache().pending.end()) continue;
        if (it->second.image.valid()) {
            j.image = std::move(it->second.image);
            ++ahead;
        }
        Cache().pending.erase(it);
    }
    // With a decode already running the work goes on even for a single image, since its future has
    // been moved out of pending and Load could no longer find it.
    if (ahead == 0 && jobs.size() < 2) return;  // one image gains nothing from a thread; Load decodes it
    // A few decodes at a time: each decoded image is held until GL has its copy, and a scene's images all at
    // once (a 32 MB sheet and four 8 MB backdrops) were the run's memory peak.
    auto start = [&](std::size_t _i) {
        if (_i < jobs.size() && !jobs[_i].image.valid())
            jobs[_i].image = std::async(std::launch::async, [path = jobs[_i].path] { return DecodeFile(path); });
    };
    // Keeps a sliding window: with five jobs, 0 to 2 start here, collecting job 0 starts job 3,
    // and collecting job 1 starts job 4. The helper ignores indexes past the end and jobs already
    // running.
    for (std::size_t i = 0; i < kDecodesInFlight; ++i) start(i);
    // GL belongs to this thread: textures are made here as the decodes come in. A failed decode is left to Load,
    // which logs it and draws the checker.
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        Job& j = jobs[i];
        start(i);
        // Blocks until this decode is done, so Prefetch returns with its jobs finished.
        std::optional<DecodedImage> image = j.image.get();
        start(i + kDecodesInFlight);
        if (!image) continue;
        const std::string key = CacheKey(j.path, j.filter);
        Cache().byPath[key] = FromPixels(image->width, image->height, image->rgba.data(), j.filter, j.path);
        Cache().lastAsked[key] = Cache().frame;
    }
}

void TextureCache::DecodeAhead(const std::vector<std::pair<std::string, Texture::Filter>>& _images) {
#ifdef __EMSCRIPTEN__
    (void)_images;
    return;
#endif
    for (const auto& image : _images) {
        const std::string key = CacheKey(image.first, image.second);
        if (IsCached(image.first, image.second) || Cache().pending.count(key)) continue;
        // The empty future marks the entry as queued; those beyond the in-flight limit wait for a
        // later StartQueuedDecodes.
        Cache().pending[key] = {{}, image.first, image.second};
    }
    StartQueuedDecodes();
}

std::size_t TextureCache::DecodesAhead() { return Cache().pending.size(); }

void TextureCache::AdoptDecodes() {
    // Without a context the finished decodes stay pending, where Load can still claim them.
    if (gl::ContextGeneration() == 0) return;
    StartQueuedDecodes();
    for (auto it = Cache().pending.begin(); it != Cache().pending.end(); ++it) {
        // A zero wait polls without blocking the frame. valid() has to be tested first, as waiting
        // on an empty future is undefined.
        if (!it->second.image.valid() || it->second.image.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
        std::optional<DecodedImage> image = it->second.image.get();
        // Copied before the erase, which destroys the entry these come from. The loop must also
        // end after it, because the iterator is no longer valid.
        const std::string path = it->second.path;
        const Texture::Filter filter = it->second.filter;
        const std::string key = it->first;
        Cache().pending.erase(it);
        // A failed decode is left to Load, which logs it and draws the checker.
        if (image) {
            Cache().byPath[key] = FromPixels(image->width, image->height, image->rgba.data(), filter, path);
            Cache().lastAsked[key] = Cache().frame;
        }
        return;  // one upload a frame keeps each frame of a sweep short
    }
}

std::shared_ptr<Texture> TextureCache::Load(const std::string& _path, Texture::Filter _filter) {
    const std::string key = CacheKey(_path, _filter);
    // Stamped on a cache hit too, which restarts the idle count that NextFrame checks.
    Cache().lastAsked[key] = Cache().frame;
    auto& slot = Cache().byPath[key];
    if (slot) return slot;
    std::string why = "cannot read the file";
    std::optional<DecodedImage> image;
    if (auto ahead = Cache().pending.find(key); ahead != Cache().pending.end()) {
        // Waits if the worker is still decoding. An entry that was queued but not started leaves
        // image empty, and the file is decoded below.
        if (ahead->second.image.valid()) image = ahead->second.image.get();
        Cache().pending.erase(ahead);
    }
    // A failed decode ahead is done again here for its reason.
    if (!image)
        if (auto bytes = FileSystem::ReadFile(_path)) image = ImageDecoder::Decode(*bytes, &why);
    if (!image) {
        Log::Error("texture " + _path + ": cannot load (" + why + "); drawing a checker instead");
        // Caching the placeholder makes later calls return at the top, without reading the file or
        // logging again.
        slot = Placeholder();
        return slot;
    }
    slot = FromPixels(image->width, image->height, image->rgba.data(), _filter, _path);
    return slot;
}

namespace {
unsigned g_textureGeneration = 1;
}
unsigned TextureCache::Generation() { return g_textureGeneration; }

std::size_t TextureCache::NextFrame() {
    CacheState& c = Cache();
    ++c.frame;
    // Sweeps on frames 30, 60 and so on. An image last asked for at frame 10 is idle once 10 + 120
    // is below the frame count, so the first sweep that can drop it is at 150.
    if (c.frame % 30 != 0) return 0;
    // Only the cache holds it and nobody asked for it for a while: the scene that drew it is gone (a menu's
    // page, a world's backdrops). Images decoded ahead count as asked for when they are uploaded.
    std::size_t dropped = 0;
    for (auto it = c.byPath.begin(); it != c.byPath.end();) {
        const auto asked = c.lastAsked.find(it->first);
        const bool idle = asked == c.lastAsked.end() || asked->second + kIdleFrames < c.frame;
        // A use count of 1 means the map's own pointer is the last one. Placeholder slots stay, or
        // a missing file would be read and logged again.
        if (it->second && it->second.use_count() == 1 && idle && !it->second->placeholder()) {
            if (asked != c.lastAsked.end()) c.lastAsked.erase(asked);
            it = c.byPath.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

void TextureCache::Clear() {
    // Holders compare this number, so it moves even if the GL context stays the same.
    ++g_textureGeneration;
    Cache().byPath.clear();
    Cache().lastAsked.clear();
    // Waits for running decodes, since a future from std::async blocks in its destructor until its
    // task ends.
    Cache().pending.clear();
    Cache().placeholder.reset();
    Cache().white.reset();
    Cache().dot.reset();
}

// ---- Render targets -------------------------------------------------------------------------------------

std::shared_ptr<RenderTarget> RenderTarget::Create(int _width, int _height, Texture::Filter _filter) {
    std::shared_ptr<RenderTarget> rt(new RenderTarget());
    // Sizes below 1 are raised to 1, so a collapsed window still gets a target.
    _width = std::max(1, _width);
    _height = std::max(1, _height);
    rt->m_texture = TextureCache::FromPixels(_width, _height, nullptr, _filter, "<target>");
    rt->m_contextGeneration = gl::ContextGeneration();
    if (rt->m_contextGeneration != 0) {
        GLuint fb = 0;
        glGenFramebuffers(1, &fb);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt->m_texture->handle(), 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("render target: framebuffer incomplete");
        // Binds the default framebuffer, not the one bound before, so a caller in the middle of
        // drawing to another target must bind that again.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        rt->m_framebuffer = fb;
    }
    return rt;
}

RenderTarget::~RenderTarget() {
    // A non-zero framebuffer was made under a non-zero generation, so this one comparison also
    // covers the time without a context.
    if (m_framebuffer && m_contextGeneration == gl::ContextGeneration()) {
        GLuint fb = m_framebuffer;
        glDeleteFramebuffers(1, &fb);
    }
}

}  // namespace engine
