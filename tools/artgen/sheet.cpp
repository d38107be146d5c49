#include "sheet.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

namespace artgen {

namespace {
// Floats written as the short decimals they were given as (0.1, not 0.100000001).
double Tidy(float _v) { return std::round(static_cast<double>(_v) * 1e5) / 1e5; }
}  // namespace

void Sheet::Add(const std::string& _name, Canvas _frame, glm::vec2 _pivot, glm::vec4 _border) {
    m_frames.push_back({_name, std::move(_frame), _pivot, _border});
}

bool Sheet::Save(const std::string& _dir, const std::string& _base, float _ppu, bool _point) const {
    // Skyline packing, tallest frames first, each frame at the lowest spot it fits; 2 px gutters so bilinear
    // sampling never bleeds between frames. Every power-of-two width is tried and the smallest texture kept (the
    // squarer one on a tie).
    const int gutter = 2;
    int maxW = 0;
    for (const auto& f : m_frames) maxW = std::max(maxW, f.canvas.width());
    std::vector<std::size_t> order(m_frames.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](auto _a, auto _b) { return m_frames[_a].canvas.height() > m_frames[_b].canvas.height(); });
    struct Place {
        int x, y;
    };
    struct Segment {
        int x, y, w;
    };
    auto pack = [&](int _w, std::vector<Place>& _places) {
        std::vector<Segment> sky = {{gutter, gutter, _w - gutter}};
        int top = gutter;
        for (std::size_t i : order) {
            const int w = m_frames[i].canvas.width() + gutter, h = m_frames[i].canvas.height() + gutter;
            int bestY = 1 << 30, bestX = 0;
            for (std::size_t s = 0; s < sky.size() && sky[s].x + w <= _w; ++s) {
                int y = 0;
                for (std::size_t k = s; k < sky.size() && sky[k].x < sky[s].x + w; ++k) y = std::max(y, sky[k].y);
                if (y < bestY) bestY = y, bestX = sky[s].x;
            }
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
                if (next.empty() || next.back().x + next.back().w <= bestX) next.push_back({bestX, bestY + h, w});
                if (end > bestX + w) next.push_back({bestX + w, seg.y, end - bestX - w});
            }
            sky.clear();
            for (const auto& seg : next)
                if (!sky.empty() && sky.back().y == seg.y) sky.back().w += seg.w;
                else sky.push_back(seg);
        }
        int h = 1;
        while (h < top) h *= 2;
        return h;
    };
    std::vector<Place> places(m_frames.size()), trial(m_frames.size());
    int sheetW = 0, sheetH = 0;
    for (int w = 256; w <= 8192; w *= 2) {
        if (w < maxW + 2 * gutter) continue;
        const int h = pack(w, trial);
        const long long area = static_cast<long long>(w) * h, best = static_cast<long long>(sheetW) * sheetH;
        if (sheetW == 0 || area < best || (area == best && std::max(w, h) < std::max(sheetW, sheetH))) {
            sheetW = w, sheetH = h;
            places = trial;
        }
    }
    Canvas sheet(sheetW, sheetH);
    nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
        const Frame& f = m_frames[i];
        sheet.Blit(f.canvas, places[i].x, places[i].y);
        sprites[f.name] = {{"rect", {places[i].x, places[i].y, f.canvas.width(), f.canvas.height()}}, {"pivot", {Tidy(f.pivot.x), Tidy(f.pivot.y)}}};
        if (f.border != glm::vec4(0.f)) sprites[f.name]["border"] = {f.border.x, f.border.y, f.border.z, f.border.w};
    }
    if (!sheet.SavePng(_dir + "/" + _base + ".png")) return false;
    nlohmann::ordered_json atlas = {{"texture", _base + ".png"}, {"pixelsPerUnit", _ppu}, {"filter", _point ? "point" : "linear"}, {"sprites", sprites}};
    std::ofstream out(_dir + "/" + _base + ".json");
    out << atlas.dump(1) << '\n';
    return static_cast<bool>(out);
}

}  // namespace artgen
