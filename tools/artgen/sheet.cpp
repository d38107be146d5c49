/*
 * Collects named frames in memory and, on Save, packs them into textures and writes these with a
 * JSON atlas describing where each sprite lies. Save groups the frames by page name, PackPages
 * splits a group over as many textures as it needs, and for each texture it tries several widths
 * with Skyline and keeps the best. Frames are passed around as indices into the sheet's list, so
 * packing may reorder them while the atlas keeps the order they were added in. SplitIntoPages only
 * has an effect when called before Save.
 */
#include "sheet.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

namespace artgen {

namespace {

// Floats written as the short decimals they were given as (0.1, not 0.100000001).
double Tidy(float _v) { return std::round(static_cast<double>(_v) * 1e5) / 1e5; }

// 2 px gutters so bilinear sampling never bleeds between frames.
constexpr int kGutter = 2;

// Where a frame's own pixels begin on its page; the gutter around them is not included.
struct Place {
    int x = 0, y = 0;
};

struct Page {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::size_t> frames;  // indices into the sheet's frames
    std::vector<Place> places;        // same order
};

// Skyline packing, tallest frames first, each frame at the lowest spot it fits on a page `_w` wide and at most
// `_maxH` tall; frames that find no room are left out. Answers the page's power-of-two height.
int Skyline(const std::vector<glm::ivec2>& _sizes, const std::vector<std::size_t>& _order, int _w, int _maxH, std::vector<Place>& _places,
            std::vector<bool>& _placed) {
    // A flat stretch of the skyline: from `x`, `w` px wide, free from row `y` on. The list stays
    // sorted by x and without gaps up to the page's right edge, and the search below relies on
    // that.
    struct Segment {
        int x, y, w;
    };
    // Starting at the gutter protects the left and top edges; frames reserve their own gutter to
    // the right and below. A frame 62 px wide placed at x = 2 takes 64, so the next can start at
    // 66.
    std::vector<Segment> sky = {{kGutter, kGutter, _w - kGutter}};
    int top = kGutter;
    for (std::size_t i : _order) {
        const int w = _sizes[i].x + kGutter, h = _sizes[i].y + kGutter;
        // Stays this large when no position is wide enough, so the height test below then fails as
        // well.
        int bestY = 1 << 30, bestX = 0;
        for (std::size_t s = 0; s < sky.size() && sky[s].x + w <= _w; ++s) {
            int y = 0;
            // The frame must rest on the highest stretch beneath its whole width. The strict
            // comparison after it keeps the leftmost of equally low spots.
            for (std::size_t k = s; k < sky.size() && sky[k].x < sky[s].x + w; ++k) y = std::max(y, sky[k].y);
            if (y < bestY) bestY = y, bestX = sky[s].x;
        }
        // Written for both outcomes, because the caller reuses the vector for its next trial
        // width. A frame left out doesn't change the skyline, so a smaller one later may still
        // fit.
        _placed[i] = bestY + h <= _maxH;
        if (!_placed[i]) continue;
        _places[i] = {bestX, bestY};
        top = std::max(top, bestY + h);
        // Raise the skyline under the new frame.
        std::vector<Segment> next;
        for (const auto& seg : sky) {
            const int end = seg.x + seg.w;
            if (end <= bestX || seg.x >= bestX + w) {
                next.push_back(seg);
                continue;
            }
            if (seg.x < bestX) next.push_back({seg.x, seg.y, bestX - seg.x});
            // A frame may span several old segments but must add one new segment. Once that is in,
            // the last segment ends beyond `bestX` and the test fails for the rest. With {2, 2,
            // 254} and a reserved area of 64 × 34 the result is {2, 36, 64} and {66, 2, 190}.
            if (next.empty() || next.back().x + next.back().w <= bestX) next.push_back({bestX, bestY + h, w});
            if (end > bestX + w) next.push_back({bestX + w, seg.y, end - bestX - w});
        }
        sky.clear();
        // Neighbours of equal height merge, which keeps the list short.
        for (const auto& seg : next)
            if (!sky.empty() && sky.back().y == seg.y) sky.back().w += seg.w;
            else sky.push_back(seg);
    }
    // `top` already includes the lower gutter; a value of 300 gives a page 512 px high.
    int h = 1;
    while (h < top) h *= 2;
    return h;
}

// Fills pages with `_frames` until every one is placed: each page takes as much frame area as it can hold, in the
// smallest power-of-two texture that holds it (the squarer one on a tie). Empty when a frame can never fit.
std::vector<Page> PackPages(const std::string& _name, const std::vector<glm::ivec2>& _sizes, std::vector<std::size_t> _frames, int _maxSide) {
    std::vector<Page> pages;
    // Checked with gutters on both sides: for a side of 2048 the largest frame is 2044 px.
    for (std::size_t i : _frames)
        if (_sizes[i].x + 2 * kGutter > _maxSide || _sizes[i].y + 2 * kGutter > _maxSide) return {};
    // The stable sort leaves frames of equal height in the order they were added, so the layout is
    // repeatable.
    std::stable_sort(_frames.begin(), _frames.end(), [&](auto _a, auto _b) { return _sizes[_a].y > _sizes[_b].y; });
    while (!_frames.empty()) {
        int widest = 0;
        for (std::size_t i : _frames) widest = std::max(widest, _sizes[i].x);
        // Sized for the whole sheet, not just this group, because they are indexed by frame
        // number.
        std::vector<Place> places(_sizes.size()), trial(_sizes.size());
        std::vector<bool> placed(_sizes.size()), trialPlaced(_sizes.size());
        // Below any real fill, so the first width tried is accepted even if it places nothing.
        long long bestFill = -1, bestArea = 0;
        int bestW = 0, bestH = 0;
        for (int w = 256; w <= _maxSide; w *= 2) {
            if (w < widest + 2 * kGutter) continue;
            const int h = Skyline(_sizes, _frames, w, _maxSide, trial, trialPlaced);
            long long fill = 0;
            for (std::size_t i : _frames) fill += trialPlaced[i] ? static_cast<long long>(_sizes[i].x) * _sizes[i].y : 0;
            const long long area = static_cast<long long>(w) * h;
            // More placed pixels win, then the smaller texture, then the shorter long side. If 256
            // × 1024, 512 × 512 and 1024 × 256 hold the same frames, 512 × 512 is kept.
            if (fill > bestFill || (fill == bestFill && (area < bestArea || (area == bestArea && std::max(w, h) < std::max(bestW, bestH))))) {
                bestFill = fill, bestArea = area, bestW = w, bestH = h;
                places = trial;
                placed = trialPlaced;
            }
        }
        Page page{pages.empty() ? _name : _name + "_" + std::to_string(pages.size()), bestW, bestH, {}, {}};
        std::vector<std::size_t> rest;
        for (std::size_t i : _frames) {
            if (!placed[i]) {
                rest.push_back(i);
                continue;
            }
            page.frames.push_back(i);
            page.places.push_back(places[i]);
        }
        // Stops a loop that would never end, for example when `_maxSide` is under 256 and no width
        // was tried.
        if (page.frames.empty()) return {};
        pages.push_back(std::move(page));
        // Still sorted by height, so the next page needs no new sort.
        _frames = std::move(rest);
    }
    return pages;
}

}  // namespace

void Sheet::Add(const std::string& _name, Canvas _frame, glm::vec2 _pivot, glm::vec4 _border) {
    m_frames.push_back({_name, std::move(_frame), _pivot, _border});
}

void Sheet::SplitIntoPages(std::function<std::string(const std::string&)> _pageOf, int _maxSide) {
    m_pageOf = std::move(_pageOf);
    m_maxSide = _maxSide;
}

bool Sheet::Save(const std::string& _dir, const std::string& _base, float _ppu, bool _point) const {
    std::vector<glm::ivec2> sizes;
    for (const auto& f : m_frames) sizes.emplace_back(f.canvas.width(), f.canvas.height());
    // Pages in the order their first frame was added.
    std::vector<std::string> groups;
    // The map orders its keys by name, so `groups` separately remembers the order in which they
    // appeared.
    std::map<std::string, std::vector<std::size_t>> members;
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
        const std::string g = m_pageOf ? m_pageOf(m_frames[i].name) : std::string();
        if (!members.count(g)) groups.push_back(g);
        members[g].push_back(i);
    }
    std::vector<Page> pages;
    for (const std::string& g : groups) {
        std::vector<Page> more = PackPages(g, sizes, members[g], m_maxSide);
        if (more.empty()) {
            std::fprintf(stderr, "ozla-artgen: a frame of %s%s%s does not fit a %d px page\n", _base.c_str(), g.empty() ? "" : " page ", g.c_str(),
                         m_maxSide);
            return false;
        }
        for (auto& p : more) pages.push_back(std::move(p));
    }
    // A sheet without frames still gets a tiny blank texture, so the atlas has a file to name.
    if (pages.empty()) pages.push_back({"", 256, 1, {}, {}});
    const bool paged = static_cast<bool>(m_pageOf);
    // Indexed like `m_frames`, so entries filled page by page can be written out in the order of
    // adding.
    std::vector<nlohmann::ordered_json> entries(m_frames.size());
    nlohmann::ordered_json textures = nlohmann::ordered_json::array();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const Page& page = pages[p];
        Canvas sheet(page.width, page.height);
        for (std::size_t k = 0; k < page.frames.size(); ++k) {
            const Frame& f = m_frames[page.frames[k]];
            const Place at = page.places[k];
            sheet.Blit(f.canvas, at.x, at.y);
            nlohmann::ordered_json& e = entries[page.frames[k]];
            // An index into the `textures` array, which grows in the same order as `pages`.
            if (paged) e["page"] = p;
            e["rect"] = {at.x, at.y, f.canvas.width(), f.canvas.height()};
            e["pivot"] = {Tidy(f.pivot.x), Tidy(f.pivot.y)};
            if (f.border != glm::vec4(0.f)) e["border"] = {f.border.x, f.border.y, f.border.z, f.border.w};
        }
        const std::string file = paged ? _base + "_" + page.name + ".png" : _base + ".png";
        // Gives up before the JSON is written; textures saved earlier in this run stay on disk.
        if (!sheet.SavePng(_dir + "/" + file)) return false;
        textures.push_back(file);
    }
    nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
    // Two frames with the same name both take room on a page, but the later one's entry replaces
    // the earlier.
    for (std::size_t i = 0; i < m_frames.size(); ++i) sprites[m_frames[i].name] = entries[i];
    nlohmann::ordered_json atlas = nlohmann::ordered_json::object();
    if (paged) {
        atlas["textures"] = textures;
        // A single sheet left over from an earlier build would only take room.
        std::error_code ec;
        // The error code overload doesn't throw, and its result is ignored because the file is
        // often absent.
        std::filesystem::remove(_dir + "/" + _base + ".png", ec);
    } else {
        atlas["texture"] = textures[0];
    }
    atlas["pixelsPerUnit"] = _ppu;
    atlas["filter"] = _point ? "point" : "linear";
    atlas["sprites"] = sprites;
    std::ofstream out(_dir + "/" + _base + ".json");
    out << atlas.dump(1) << '\n';
    // A file that could not be opened leaves the stream in a failed state, which becomes false
    // here.
    return static_cast<bool>(out);
}

}  // namespace artgen
