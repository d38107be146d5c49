/*
 * Draws wrapped, aligned UTF-8 text into textures with SDL_ttf and caches the images by text and
 * style. Render looks up the key first; on a miss it gets a font from FontFor, lays the lines out
 * with LayOut, blends each into one pixel buffer and uploads that. Measure goes through the same
 * LayOut, so its size agrees with what Render draws. Fonts, images and the list of reported errors
 * live in one shared state, which ClearCache empties except for the errors.
 */
#include "engine/render/text_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/texture_cache.hpp"

namespace engine {

namespace {

// lastUse is the frame number of the latest Render that asked for this image; eviction goes by it.
struct Entry {
    TextImage image;
    std::uint64_t lastUse = 0;
};

struct TextState {
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    std::unordered_set<std::string> reported;
    std::unordered_map<std::string, Entry> cache;
    ~TextState() {
        for (auto& [k, f] : fonts)
            if (f) TTF_CloseFont(f);
    }
};

TextState& S() {
    static TextState s;
    return s;
}

constexpr std::size_t kCacheSoftLimit = 256;

// Answers null when SDL_ttf or the font cannot be opened. The null slot is tried again at the next
// call, but the error is logged once per path. The state owns the font, so callers must not close
// it.
TTF_Font* FontFor(const TextStyle& _style) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (S().reported.insert("<ttf>").second) Log::Error(std::string("text: SDL_ttf failed to start: ") + TTF_GetError());
        return nullptr;
    }
    const std::string path = SpriteLibrary::AssetPath(_style.font);
    const int size = std::clamp(_style.size, 1, 1000);
    auto& slot = S().fonts[{path, size}];
    if (!slot) {
        slot = TTF_OpenFont(path.c_str(), size);
        if (!slot && S().reported.insert(path).second) Log::Error("text: cannot open font " + path + " (" + TTF_GetError() + ")");
    }
    return slot;
}

// An empty string or a failed measurement counts as width 0.
int TextWidth(TTF_Font* _font, const std::string& _s) {
    int w = 0, h = 0;
    if (_s.empty() || TTF_SizeUTF8(_font, _s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Greedy word wrap per paragraph; a word wider than the limit stays on its own line.
std::vector<std::string> BreakLines(TTF_Font* _font, const std::string& _text, int _wrap) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = _text.find('\n', start);
        std::string para = _text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // Drops the carriage return of a Windows line ending, which would otherwise be rendered as
        // a character.
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (_wrap <= 0) {
            lines.push_back(para);
        } else {
            std::string line;
            std::size_t i = 0;
            bool any = false;
            // The bound includes para.size() so that an empty paragraph still runs once and yields
            // one blank line. For "ab cd" i goes 0, 3, 6 and stops.
            while (i <= para.size()) {
                std::size_t sp = para.find(' ', i);
                if (sp == std::string::npos) sp = para.size();
                const std::string word = para.substr(i, sp - i);
                const std::string candidate = line.empty() ? word : line + " " + word;
                // The first word on a line is accepted without measuring, which is what lets an
                // overlong word stand alone. With a limit of 100, a candidate 110 wide ends the
                // line and its last word starts the next.
                if (!line.empty() && TextWidth(_font, candidate) > _wrap) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                any = true;
                i = sp + 1;
            }
            if (any) lines.push_back(line);
        }
        // Tested after the paragraph is added, so text ending in a newline gets a final blank line
        // and empty text gives one line.
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Every style field that LayOut or Render reads must be in the key, or two different looks would
// share an image. The text goes last, so separator characters inside it cannot be mistaken for a
// field's end. Colours equal to four decimals share an entry.
std::string KeyOf(const std::string& _utf8, const TextStyle& _s) {
    std::string k = _s.font;
    k += '\x1f' + std::to_string(_s.size) + '\x1f' + std::to_string(_s.wrapWidth) + '\x1f' + std::to_string(int(_s.align)) + '\x1f';
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.4f,%.4f,%.4f,%.4f,%.4f", _s.color.r, _s.color.g, _s.color.b, _s.color.a, _s.lineSpacing);
    k += buf;
    k += '\x1f';
    k += _utf8;
    return k;
}

struct Layout {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int lineStep = 0;
    int lineHeight = 0;
    glm::ivec2 size{0};
};

Layout LayOut(TTF_Font* _font, const std::string& _utf8, const TextStyle& _style) {
    Layout l;
    l.lines = BreakLines(_font, _utf8, _style.wrapWidth);
    l.lineHeight = TTF_FontHeight(_font);
    // At least one pixel, so a line spacing of zero or less still moves down; a skip of 20 with
    // spacing 1.5 gives 30.
    l.lineStep = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(_font) * std::max(0.f, _style.lineSpacing))));
    int w = 0;
    for (const auto& line : l.lines) {
        l.widths.push_back(TextWidth(_font, line));
        w = std::max(w, l.widths.back());
    }
    const int n = static_cast<int>(l.lines.size());
    // The last line counts with its full height instead of a step: three lines with step 30 and
    // height 24 are 84 high.
    l.size = {w, n == 0 ? 0 : l.lineStep * (n - 1) + l.lineHeight};
    return l;
}

}  // namespace

glm::ivec2 TextRenderer::Measure(const std::string& _utf8, const TextStyle& _style) {
    TTF_Font* font = FontFor(_style);
    if (!font) return {0, 0};
    return LayOut(font, _utf8, _style).size;
}

// The font's own line skip, without the style's lineSpacing.
int TextRenderer::LineHeight(const TextStyle& _style) {
    TTF_Font* font = FontFor(_style);
    return font ? TTF_FontLineSkip(font) : 0;
}

TextImage TextRenderer::Render(const std::string& _utf8, const TextStyle& _style) {
    const std::string key = KeyOf(_utf8, _style);
    const std::uint64_t frame = Time::frameCount();
    auto& cache = S().cache;
    if (auto it = cache.find(key); it != cache.end()) {
        it->second.lastUse = frame;
        return it->second.image;
    }
    TTF_Font* font = FontFor(_style);
    // This empty result is not cached, so the text appears once the font can be opened.
    if (!font) return {};
    const Layout l = LayOut(font, _utf8, _style);
    TextImage img;
    img.size = l.size;
    img.lines = static_cast<int>(l.lines.size());
    // Blank text has zero width, but the texture needs at least one pixel each way; img.size keeps
    // the measured size.
    const int w = std::max(1, l.size.x), h = std::max(1, l.size.y);
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4, 0);
    // Adding 0.5 rounds to nearest instead of cutting off: 0.5 becomes 128.
    const SDL_Color col{static_cast<Uint8>(std::clamp(_style.color.r, 0.f, 1.f) * 255.f + 0.5f),
                        static_cast<Uint8>(std::clamp(_style.color.g, 0.f, 1.f) * 255.f + 0.5f),
                        static_cast<Uint8>(std::clamp(_style.color.b, 0.f, 1.f) * 255.f + 0.5f),
                        static_cast<Uint8>(std::clamp(_style.color.a, 0.f, 1.f) * 255.f + 0.5f)};
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        // Blank lines have nothing to draw, yet still take up a step because y0 comes from the
        // line index.
        if (l.lines[i].empty()) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, l.lines[i].c_str(), col);
        if (!line) continue;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A in memory
        SDL_FreeSurface(line);
        if (!rgba) continue;
        int x0 = 0;
        // In a 100 wide image a 60 wide line starts at 20 when centred and at 40 when aligned
        // right.
        if (_style.align == TextAlign::Center) x0 = (l.size.x - l.widths[i]) / 2;
        else if (_style.align == TextAlign::Right) x0 = l.size.x - l.widths[i];
        const int y0 = static_cast<int>(i) * l.lineStep;
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            const int ty = y0 + y;
            // Together with the test on tx, this keeps writes inside px when a rendered line is
            // larger than its measured size.
            if (ty < 0 || ty >= h) continue;
            // Rows are stepped by pitch, since SDL may pad them beyond four bytes per pixel.
            const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * std::size_t(rgba->pitch);
            for (int x = 0; x < rgba->w; ++x) {
                const int tx = x0 + x;
                if (tx < 0 || tx >= w) continue;
                std::uint8_t* d = &px[(std::size_t(ty) * std::size_t(w) + std::size_t(tx)) * 4];
                const std::uint8_t* s = src + std::size_t(x) * 4;
                if (s[3] >= d[3]) std::memcpy(d, s, 4);  // overlapping lines keep the stronger coverage
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    img.texture = TextureCache::FromPixels(w, h, px.data(), Texture::Filter::Linear, "<text>");
    // Runs only on a miss, before the new image goes in. The limit is soft: if all entries are
    // recent, none is dropped and the cache grows past it.
    if (cache.size() >= kCacheSoftLimit) {
        // Texts not drawn this frame or the last are the ones a changing label left behind.
        for (auto it = cache.begin(); it != cache.end();) {
            // In frame 10 this drops entries last used in frame 8 or earlier and keeps 9 and 10.
            if (it->second.lastUse + 1 < frame) it = cache.erase(it);
            else ++it;
        }
    }
    cache[key] = Entry{img, frame};
    return img;
}

// Fonts are reopened on demand afterwards. The reported set is kept, so a font that already failed
// is not logged again.
void TextRenderer::ClearCache() {
    auto& s = S();
    s.cache.clear();
    for (auto& [k, f] : s.fonts)
        if (f) TTF_CloseFont(f);
    s.fonts.clear();
}

std::size_t TextRenderer::cacheSize() { return S().cache.size(); }

}  // namespace engine
