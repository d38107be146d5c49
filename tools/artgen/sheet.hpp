#pragma once
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "canvas.hpp"

namespace artgen {

/// Packs named frames into one PNG and writes the sprite atlas JSON the renderer reads.
class Sheet {
public:
    /// `_pivot` in normalised frame coordinates, (0,0) bottom-left. A non-zero `_border` (left, bottom, right, top
    /// in frame pixels) is written to the atlas as the nine-slice borders the frame was drawn for.
    void Add(const std::string& _name, Canvas _frame, glm::vec2 _pivot = {0.5f, 0.5f}, glm::vec4 _border = glm::vec4(0.f));
    /// Writes `<dir>/<base>.png` and `<dir>/<base>.json`; false on a write error.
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
};

}  // namespace artgen
