#pragma once
#include <vector>

#include <glm/vec2.hpp>

// Centre lines of pen strokes (segments and circular arcs) for letters, arrows and pictograms: the distance to the
// nearest line minus half the pen width is the stroked shape's signed distance.
namespace artgen {

class Strokes {
public:
    /// Maps unit design coordinates (y down) to pixels: p' = _origin + p × _scale.
    Strokes(glm::vec2 _origin = {0, 0}, float _scale = 1.f) : m_origin(_origin), m_scale(_scale) {}
    Strokes& Line(glm::vec2 _a, glm::vec2 _b);
    /// A polyline through `_pts`.
    Strokes& Path(const std::vector<glm::vec2>& _pts);
    /// An arc about `_centre` from `_from` to `_to` degrees (0 = +x, 90 = down, growing clockwise on screen).
    Strokes& Arc(glm::vec2 _centre, float _radius, float _from, float _to);
    /// Distance in pixels from `_p` to the nearest centre line.
    float Distance(glm::vec2 _p) const;
    /// Signed distance of the strokes drawn with a pen `_width` px wide.
    float Sdf(glm::vec2 _p, float _width) const { return Distance(_p) - _width * 0.5f; }
    /// Bounds of the centre lines in pixels.
    glm::vec2 Min() const { return m_min; }
    glm::vec2 Max() const { return m_max; }

private:
    struct Piece {
        glm::vec2 a, b;  // a segment's ends, or an arc's centre and (radius, 0)
        float from = 0.f, span = -1.f;  // an arc's start and sweep in radians; span < 0 marks a segment
    };
    glm::vec2 Map(glm::vec2 _p) const { return m_origin + _p * m_scale; }
    void Grow(glm::vec2 _p);
    glm::vec2 m_origin;
    float m_scale;
    std::vector<Piece> m_pieces;
    glm::vec2 m_min{1e9f}, m_max{-1e9f};
};

}  // namespace artgen
