#include "sheet.hpp"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

namespace artgen {

void Sheet::Add(const std::string& _name, Canvas _frame, glm::vec2 _pivot) { m_frames.push_back({_name, std::move(_frame), _pivot}); }

bool Sheet::Save(const std::string& _dir, const std::string& _base, float _ppu, bool _point) const {
    // Shelf packing, widest rows first, 2 px gutters so bilinear sampling never bleeds between frames.
    const int gutter = 2;
    int maxW = 0, total = 0;
    for (const auto& f : m_frames) {
        maxW = std::max(maxW, f.canvas.width());
        total += (f.canvas.width() + gutter) * (f.canvas.height() + gutter);
    }
    int sheetW = 256;
    while (sheetW < maxW + gutter || sheetW * sheetW < total) sheetW *= 2;
    std::vector<std::size_t> order(m_frames.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](auto _a, auto _b) { return m_frames[_a].canvas.height() > m_frames[_b].canvas.height(); });
    struct Place {
        int x, y;
    };
    std::vector<Place> places(m_frames.size());
    int x = gutter, y = gutter, rowH = 0;
    for (std::size_t i : order) {
        const Canvas& c = m_frames[i].canvas;
        if (x + c.width() + gutter > sheetW) {
            x = gutter;
            y += rowH + gutter;
            rowH = 0;
        }
        places[i] = {x, y};
        x += c.width() + gutter;
        rowH = std::max(rowH, c.height());
    }
    int sheetH = 1;
    while (sheetH < y + rowH + gutter) sheetH *= 2;
    Canvas sheet(sheetW, sheetH);
    nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
        const Frame& f = m_frames[i];
        sheet.Blit(f.canvas, places[i].x, places[i].y);
        sprites[f.name] = {{"rect", {places[i].x, places[i].y, f.canvas.width(), f.canvas.height()}}, {"pivot", {f.pivot.x, f.pivot.y}}};
    }
    if (!sheet.SavePng(_dir + "/" + _base + ".png")) return false;
    nlohmann::ordered_json atlas = {{"texture", _base + ".png"}, {"pixelsPerUnit", _ppu}, {"filter", _point ? "point" : "linear"}, {"sprites", sprites}};
    std::ofstream out(_dir + "/" + _base + ".json");
    out << atlas.dump(1) << '\n';
    return static_cast<bool>(out);
}

}  // namespace artgen
