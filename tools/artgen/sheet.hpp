#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "canvas.hpp"

namespace artgen {

/// Packs named frames into one PNG (or into pages of PNGs) and writes the sprite atlas JSON the renderer reads.
class Sheet {
public:
    /// `_pivot` in normalised frame coordinates, (0,0) bottom-left. A non-zero `_border` (left, bottom, right, top
    /// in frame pixels) is written to the atlas as the nine-slice borders the frame was drawn for.
    void Add(const std::string& _name, Canvas _frame, glm::vec2 _pivot = {0.5f, 0.5f}, glm::vec4 _border = glm::vec4(0.f));
    /// Packs the frames into pages instead of one texture: the frames `_pageOf` names one page (a short word) share
    /// it, each page at most `_maxSide` px on either side (a page that overflows goes on in `<page>_1`, ...). A
    /// reader then loads only the pages whose sprites it draws.
    void SplitIntoPages(std::function<std::string(const std::string&)> _pageOf, int _maxSide = 2048);
    /// Writes `<dir>/<base>.png` (or one `<dir>/<base>_<page>.png` per page) and `<dir>/<base>.json`; false on a
    /// write error or a frame wider or taller than a page.
    bool Save(const std::string& _dir, const std::string& _base, float _pixelsPerUnit, bool _point = false) const;
    std::size_t size() const { return m_frames.size(); }

private:
    struct Frame {
        std::string name;
        Canvas canvas;
        glm::vec2 pivot;
        glm::vec4 border;
    };
    std::vector<Frame> m_frames;
    std::function<std::string(const std::string&)> m_pageOf;
    int m_maxSide = 8192;
};

}  // namespace artgen
