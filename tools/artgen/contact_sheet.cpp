/*
 * Gathers the JSON files of a directory and draws the images they describe as one labelled PNG
 * page. Each file is offered in turn to the atlas, backdrop and map readers, and the first that
 * accepts it fills a Section with thumbnails. Layout runs before any drawing, because the page
 * height must be known to create the canvas; titles, checkers, thumbnails and labels are then
 * painted at the stored positions. Files that no reader accepts are reported and skipped, and a
 * font that cannot be loaded only costs the text.
 */
#include "contact_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_truetype.h>

#include "canvas.hpp"

namespace artgen {

namespace {

// Pixels on the finished page, so thumbnails flow between x = 32 and x = 2016.
constexpr int kPageWidth = 2048, kMargin = 32, kGap = 14;

// Just enough TrueType to label the thumbnails.
class Font {
public:
    // Reads the whole file and sets up its first font. An empty file is caught before the font
    // parser sees it, and after a failure Width returns 0 and Draw does nothing.
    bool Load(const std::string& _path) {
        std::ifstream in(_path, std::ios::binary);
        if (!in) return false;
        m_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        m_ok = !m_data.empty() && stbtt_InitFont(&m_info, m_data.data(), stbtt_GetFontOffsetForIndex(m_data.data(), 0)) != 0;
        return m_ok;
    }
    // Adds up the same advances that Draw steps by, without kerning, so text centred by this width
    // lands where expected.
    float Width(const std::string& _text, float _px) const {
        if (!m_ok) return 0.f;
        const float scale = stbtt_ScaleForPixelHeight(&m_info, _px);
        float w = 0.f;
        for (unsigned char ch : _text) {
            int adv = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&m_info, ch, &adv, &lsb);
            w += adv * scale;
        }
        return w;
    }
    // `_pos` is the left end of the baseline.
    void Draw(Canvas& _c, glm::vec2 _pos, const std::string& _text, float _px, Rgba _color) const {
        if (!m_ok) return;
        const float scale = stbtt_ScaleForPixelHeight(&m_info, _px);
        float x = _pos.x;
        for (unsigned char ch : _text) {
            int w = 0, h = 0, xoff = 0, yoff = 0;
            // The fraction of x goes to the rasteriser and the whole part places the bitmap, so
            // letter spacing is not rounded. The offsets count from the baseline point, with
            // negative yoff reaching above it. A space yields an empty bitmap, and the loops then
            // do nothing.
            unsigned char* bmp = stbtt_GetCodepointBitmapSubpixel(&m_info, scale, scale, x - std::floor(x), 0.f, ch, &w, &h, &xoff, &yoff);
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    _c.Blend(static_cast<int>(std::floor(x)) + xoff + i, static_cast<int>(_pos.y) + yoff + j, _color, bmp[j * w + i] / 255.f);
            stbtt_FreeBitmap(bmp, nullptr);
            int adv = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&m_info, ch, &adv, &lsb);
            x += adv * scale;
        }
    }

private:
    // The font info keeps pointing into these bytes, so they must stay unchanged and in place for
    // as long as it is used.
    std::vector<unsigned char> m_data;
    stbtt_fontinfo m_info{};
    bool m_ok = false;
};

// Owns its scaled picture, so the source images can be released once a section is read. The detail
// line gives the size before scaling.
struct Item {
    Canvas thumb;
    std::string label, detail;
};
struct Section {
    std::string title;
    std::vector<Item> items;
};

// Fits the picture into the given box without ever enlarging it: 336x128 in a 168x128 box is
// halved to 168x64. Very thin pictures keep at least one pixel, so a 2000x2 strip becomes 168x1.
Item Thumb(const Canvas& _src, const std::string& _label, int _maxW, int _maxH) {
    const float s = std::min({1.f, static_cast<float>(_maxW) / _src.width(), static_cast<float>(_maxH) / _src.height()});
    const int w = std::max(1, static_cast<int>(std::lround(_src.width() * s))), h = std::max(1, static_cast<int>(std::lround(_src.height() * s)));
    return {s < 1.f ? _src.Resized(w, h) : _src, _label, std::to_string(_src.width()) + "x" + std::to_string(_src.height())};
}

// Parts beyond the right or bottom edge stay transparent. The start must not be negative, which
// AtlasFrame checks before calling.
Canvas Crop(const Canvas& _src, int _x, int _y, int _w, int _h) {
    Canvas out(std::max(1, _w), std::max(1, _h));
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x)
            if (_x + x < _src.width() && _y + y < _src.height()) out.Set(x, y, _src.Get(_x + x, _y + y));
    return out;
}

bool ReadJson(const std::string& _path, nlohmann::ordered_json& _out) {
    std::ifstream in(_path);
    if (!in) return false;
    // Parsing with exceptions turned off gives a discarded value for malformed text, so a broken
    // file is skipped and does not end the run.
    _out = nlohmann::ordered_json::parse(in, nullptr, false);
    return !_out.is_discarded() && _out.is_object();
}

// The atlas's textures: its one "texture", or each of its "textures" pages. False when one cannot be read.
bool AtlasPages(const std::string& _dir, const nlohmann::ordered_json& _j, std::vector<Canvas>& _out) {
    std::vector<std::string> files;
    if (const auto tex = _j.find("texture"); tex != _j.end() && tex->is_string()) files.push_back(tex->get<std::string>());
    if (const auto texs = _j.find("textures"); texs != _j.end() && texs->is_array())
        for (const auto& t : *texs)
            if (t.is_string()) files.push_back(t.get<std::string>());
    if (files.empty()) return false;
    for (const std::string& f : files) {
        Canvas page(0, 0);
        if (!Canvas::LoadPng(_dir + "/" + f, page)) return false;
        _out.push_back(std::move(page));
    }
    return true;
}

// The sprite's pixels on its page; an empty canvas when its rect or page is not there.
Canvas AtlasFrame(const std::vector<Canvas>& _pages, const nlohmann::ordered_json& _s) {
    if (!_s.is_object()) return Canvas(0, 0);
    const auto r = _s.value("rect", nlohmann::ordered_json::array());
    const auto page = _s.value("page", nlohmann::ordered_json(0));
    if (!r.is_array() || r.size() != 4 || !std::all_of(r.begin(), r.end(), [](const auto& _v) { return _v.is_number(); }) || !page.is_number_unsigned() ||
        page.get<std::size_t>() >= _pages.size())
        return Canvas(0, 0);
    const Canvas& sheet = _pages[page.get<std::size_t>()];
    const int x = r[0].get<int>(), y = r[1].get<int>(), w = r[2].get<int>(), h = r[3].get<int>();
    // A rect that leaves its sheet is refused whole and not trimmed: on a sheet 256 wide, x = 200
    // with w = 64 ends at 264 and yields no frame.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > sheet.width() || y + h > sheet.height()) return Canvas(0, 0);
    return Crop(sheet, x, y, w, h);
}

// Returns false without touching the section when the JSON has no texture or no sprites object,
// which lets the caller try the next reader.
bool AtlasSection(const std::string& _dir, const std::string& _file, const nlohmann::ordered_json& _j, Section& _out) {
    const auto sprites = _j.find("sprites");
    if ((!_j.contains("texture") && !_j.contains("textures")) || sprites == _j.end() || !sprites->is_object()) return false;
    std::vector<Canvas> pages;
    if (!AtlasPages(_dir, _j, pages)) {
        std::fprintf(stderr, "ozla-artgen: contact sheet skips %s: cannot read its texture\n", _file.c_str());
        return false;
    }
    std::string sizes;
    for (const Canvas& p : pages) sizes += (sizes.empty() ? "" : ", ") + std::to_string(p.width()) + "x" + std::to_string(p.height());
    // The title counts the entries in the JSON, so it can exceed the number of thumbnails. Two
    // pages read as "2 pages: 1024x1024, 512x512"; a single page shows only its size.
    _out.title = _file + "  (" + std::to_string(sprites->size()) + " sprites on " + (pages.size() > 1 ? std::to_string(pages.size()) + " pages: " : "") +
                 sizes + ")";
    // The ordered JSON type keeps the sprites in the order of the file, not sorted by name. Frames
    // that came back empty are dropped.
    for (const auto& [name, s] : sprites->items()) {
        Canvas frame = AtlasFrame(pages, s);
        if (frame.width() > 0) _out.items.push_back(Thumb(frame, name, 168, 128));
    }
    return true;
}

// Shows every readable layer alone and then the stack. Layers are composited in array order, so
// the file must list them back to front. Unreadable layers are passed over, and the section fails
// only if none could be loaded.
bool BackdropSection(const std::string& _dir, const std::string& _file, const nlohmann::ordered_json& _j, Section& _out) {
    const auto layers = _j.find("layers");
    if (layers == _j.end() || !layers->is_array()) return false;
    _out.title = _file + "  (" + std::to_string(layers->size()) + " layers, back to front, and all of them together)";
    Canvas all(0, 0);
    for (const auto& l : *layers) {
        if (!l.is_object() || !l.contains("sprite") || !l["sprite"].is_string()) continue;
        const std::string sprite = l["sprite"].get<std::string>();
        Canvas layer(0, 0);
        // Only the file name of the sprite path is used, so the image is looked for beside the
        // JSON whatever folder the path names.
        if (!Canvas::LoadPng(_dir + "/" + std::filesystem::path(sprite).filename().string(), layer)) continue;
        // The first layer that loads fixes the size of the stack; later ones are aligned at the
        // top left and clipped to it.
        if (all.width() == 0) all = Canvas(layer.width(), layer.height());
        all.Over(layer, 0, 0);
        _out.items.push_back(Thumb(layer, std::filesystem::path(sprite).filename().string(), 368, 207));
    }
    if (all.width() > 0) _out.items.push_back(Thumb(all, "together", 368, 207));
    return !_out.items.empty();
}

// Reads the sprite `_name` of the atlas `_atlas` (a file in `_dir`); an empty canvas when it is not there.
Canvas AtlasSprite(const std::string& _dir, const std::string& _atlas, const std::string& _name) {
    nlohmann::ordered_json j;
    std::vector<Canvas> pages;
    if (!ReadJson(_dir + "/" + _atlas, j) || !j.contains("sprites") || !j["sprites"].is_object() || !AtlasPages(_dir, j, pages)) return Canvas(0, 0);
    const auto it = j["sprites"].find(_name);
    return it == j["sprites"].end() ? Canvas(0, 0) : AtlasFrame(pages, *it);
}

// A tall map in tiles: each tile, then the whole map stacked with its rock band and its points marked.
bool MapSection(const std::string& _dir, const std::string& _file, const nlohmann::ordered_json& _j, Section& _out) {
    const auto tiles = _j.find("tiles");
    const auto size = _j.find("size");
    if (tiles == _j.end() || !tiles->is_array() || size == _j.end() || !size->is_array() || size->size() != 2 || !(*size)[0].is_number_integer() ||
        !(*size)[1].is_number_integer())
        return false;
    const int w = (*size)[0].get<int>(), h = (*size)[1].get<int>();
    // Checked before the canvas is allocated: at 16 bytes per pixel, the largest size let through
    // already takes 4 GiB.
    if (w <= 0 || h <= 0 || w > 8192 || h > 32768) return false;
    _out.title = _file + "  (" + std::to_string(tiles->size()) + " tiles, bottom first; the whole map with the rock band and its points)";
    Canvas all(w, h);
    for (const auto& t : *tiles) {
        if (!t.is_object() || !t.contains("sprite") || !t["sprite"].is_string() || !t.contains("rect") || !t["rect"].is_array() || t["rect"].size() != 4) continue;
        const std::string name = std::filesystem::path(t["sprite"].get<std::string>()).filename().string();
        Canvas tile(0, 0);
        if (!Canvas::LoadPng(_dir + "/" + name, tile) || !t["rect"][1].is_number()) continue;
        // Rects count y up from the bottom of the map.
        all.Blit(tile, 0, h - t["rect"][1].get<int>() - tile.height());
        _out.items.push_back(Thumb(tile, name, 368, 207));
    }
    if (_out.items.empty()) return false;
    const auto band = _j.find("rockBand");
    if (band != _j.end() && band->is_object() && band->contains("centre") && (*band)["centre"].is_array() && (*band)["centre"].size() == 2 &&
        (*band)["centre"][1].is_number()) {
        // The band comes from a separate atlas in the same directory; if that gives no picture,
        // the map is shown without it. It is centred across the map and on the given height.
        const Canvas rocks = AtlasSprite(_dir, "ui.json", "rock_band");
        if (rocks.width() > 0) all.Over(rocks, (w - rocks.width()) / 2, h - (*band)["centre"][1].get<int>() - rocks.height() / 2);
    }
    if (_j.contains("points") && _j["points"].is_array())
        for (const auto& p : _j["points"])
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number()) {
                const glm::vec2 at(p[0].get<float>(), h - p[1].get<float>());
                // The larger dark disc goes first, so 6 pixels of it remain as a rim around the
                // orange one. Sizes are in map pixels and shrink with the thumbnail: at a quarter
                // scale the inner radius of 20 becomes 5.
                all.Circle(at, 26.f, Hex("#1f1a26", 0.55f));
                all.Circle(at, 20.f, Hex("#e8853a"));
            }
    // Taken last so that the band and the points are in it; the tile thumbnails were made from the
    // separate images and carry no marks.
    _out.items.push_back(Thumb(all, "together", 480, 1080));
    return true;
}

// Sheets in the order a reader meets the game: the heroine, the stage pieces, the backdrops, the menus; styles in
// the order of the worlds.
std::pair<int, int> Rank(const std::string& _name) {
    const char* styles[] = {"hills", "mountains", "forest", "caves"};
    int style = 4;
    for (int i = 0; i < 4; ++i)
        if (_name.find(styles[i]) != std::string::npos) style = i;
    if (_name.rfind("heroine", 0) == 0) return {0, style};
    if (_name.rfind("level_", 0) == 0) return {1, style};
    if (_name.rfind("common", 0) == 0) return {2, style};
    if (_name.rfind("bg_", 0) == 0) return {3, style};
    return {4, style};
}

}  // namespace

bool WriteContactSheet(const std::string& _dir, const std::string& _out, const std::string& _fontPath) {
    Font font;
    if (!font.Load(_fontPath)) std::fprintf(stderr, "ozla-artgen: cannot read the font %s; the contact sheet has no labels\n", _fontPath.c_str());
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code, a directory that cannot be opened yields no entries and ends in the "no
    // sprite sheets" message below instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator(_dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path().filename().string());
    // The name breaks ties between equal ranks, so the page does not depend on the order in which
    // the file system lists files.
    std::sort(files.begin(), files.end(), [](const auto& _a, const auto& _b) { return std::make_pair(Rank(_a), _a) < std::make_pair(Rank(_b), _b); });
    std::vector<Section> sections;
    for (const auto& f : files) {
        nlohmann::ordered_json j;
        Section s;
        // Stops at the first reader that accepts the file. A reader that refuses leaves no
        // thumbnails in the section, so the next one can fill the same object.
        if (ReadJson(_dir + "/" + f, j) && (AtlasSection(_dir, f, j, s) || BackdropSection(_dir, f, j, s) || MapSection(_dir, f, j, s)))
            sections.push_back(std::move(s));
        else std::fprintf(stderr, "ozla-artgen: contact sheet skips %s\n", f.c_str());
    }
    if (sections.empty()) {
        std::fprintf(stderr, "ozla-artgen: no sprite sheets in %s\n", _dir.c_str());
        return false;
    }
    // Lay out: a title line per section, then its thumbnails flowing in rows with their names below.
    const float titlePx = 26.f, labelPx = 14.f, detailPx = 12.f;
    // Points into the items held by sections, which must therefore not be changed or moved until
    // drawing is done.
    struct Placed {
        const Item* item;
        int x, y, cellW;
    };
    struct Title {
        std::string text;
        int y;
    };
    std::vector<Placed> placed;
    std::vector<Title> titles;
    // Leaves room for the page heading, whose baseline is at 58.
    int y = kMargin + 40;
    for (const auto& s : sections) {
        titles.push_back({s.title, y + static_cast<int>(titlePx)});
        y += static_cast<int>(titlePx) + 16;
        int x = kMargin, rowH = 0;
        for (const auto& it : s.items) {
            const float textW = std::max(font.Width(it.label, labelPx), font.Width(it.detail, detailPx));
            // A cell is as wide as the picture or its longest text line, plus 8 pixels; the 40
            // pixels added to the height hold the two lines of text.
            const int cellW = std::max(it.thumb.width(), static_cast<int>(std::ceil(textW))) + 8;
            const int cellH = it.thumb.height() + 40;
            // Starts a new row when the cell would pass the right margin. The second test keeps a
            // cell wider than the page from leaving an empty row before it. Cells 176 wide advance
            // by 190, so ten fit in a row.
            if (x + cellW > kPageWidth - kMargin && x > kMargin) {
                x = kMargin;
                y += rowH + kGap;
                rowH = 0;
            }
            placed.push_back({&it, x, y, cellW});
            x += cellW + kGap;
            rowH = std::max(rowH, cellH);
        }
        // Closes the last row, whose height the loop has not yet added, and leaves a gap before
        // the next title.
        y += rowH + 36;
    }
    Canvas page(kPageWidth, y + kMargin);
    page.Fill([](glm::vec2) { return Hex("#f4efe6"); });
    font.Draw(page, {kMargin, kMargin + 26.f}, "Ozla - every generated sprite (ozla-artgen --contact-sheet)", 30.f, Hex("#3a2f2a"));
    for (const auto& t : titles) {
        // The distance to the middle of the line, less 1, fully covers exactly two pixel rows, so
        // the rule is crisp; the box sets its length.
        page.Shape({kMargin, t.y + 6.f}, {kPageWidth - kMargin, t.y + 8.f}, [&](glm::vec2 _p) { return std::abs(_p.y - (t.y + 7.f)) - 1.f; }, Hex("#c9b89a"));
        font.Draw(page, {kMargin, static_cast<float>(t.y)}, t.text, titlePx, Hex("#3a2f2a"));
    }
    for (const auto& p : placed) {
        const Canvas& th = p.item->thumb;
        // Centres the picture in a cell that its label may have made wider.
        const int ox = p.x + (p.cellW - th.width()) / 2;
        // A light checker under each sprite shows its transparent parts.
        for (int j = 0; j < th.height(); ++j)
            for (int i = 0; i < th.width(); ++i) page.Set(ox + i, p.y + j, ((i / 8 + j / 8) % 2) ? Hex("#ffffff") : Hex("#e6e0d6"));
        // Blended and not copied, so the checker shows through wherever the sprite is transparent.
        page.Over(th, ox, p.y);
        const float lw = font.Width(p.item->label, labelPx), dw = font.Width(p.item->detail, detailPx);
        font.Draw(page, {p.x + (p.cellW - lw) / 2.f, p.y + th.height() + 17.f}, p.item->label, labelPx, Hex("#3a2f2a"));
        font.Draw(page, {p.x + (p.cellW - dw) / 2.f, p.y + th.height() + 32.f}, p.item->detail, detailPx, Hex("#8a7c70"));
    }
    if (!page.SavePng(_out)) {
        std::fprintf(stderr, "ozla-artgen: cannot write %s\n", _out.c_str());
        return false;
    }
    std::printf("ozla-artgen: contact sheet of %zu sheets written to %s\n", sections.size(), _out.c_str());
    return true;
}

}  // namespace artgen
