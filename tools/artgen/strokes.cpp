/*
 * Collects pen centre lines as pieces already mapped to pixels and answers distance queries by
 * scanning them for the smallest value. Line and Arc append a piece and widen the bounds through
 * Grow, and Path is a chain of Line calls. The sign of a piece's span tells Distance which of its
 * two formulas applies.
 */
#include "strokes.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace artgen {

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

void Strokes::Grow(glm::vec2 _p) {
    m_min = glm::min(m_min, _p);
    m_max = glm::max(m_max, _p);
}

Strokes& Strokes::Line(glm::vec2 _a, glm::vec2 _b) {
    m_pieces.push_back({Map(_a), Map(_b)});
    Grow(Map(_a));
    Grow(Map(_b));
    return *this;
}

Strokes& Strokes::Path(const std::vector<glm::vec2>& _pts) {
    for (std::size_t i = 1; i < _pts.size(); ++i) Line(_pts[i - 1], _pts[i]);
    return *this;
}

Strokes& Strokes::Arc(glm::vec2 _centre, float _radius, float _from, float _to) {
    const glm::vec2 c = Map(_centre);
    const float r = _radius * m_scale;
    // A sweep below zero would mark the piece as a segment, so it is held at zero or more.
    const float from = _from * kPi / 180.f, span = std::max(0.f, (_to - _from) * kPi / 180.f);
    m_pieces.push_back({c, {r, 0.f}, from, span});
    // Bounds from the ends and every quarter point the arc passes.
    Grow(c + r * glm::vec2(std::cos(from), std::sin(from)));
    Grow(c + r * glm::vec2(std::cos(from + span), std::sin(from + span)));
    for (int q = -8; q <= 8; ++q) {
        const float a = q * kPi / 2;
        if (a >= from && a <= from + span) Grow(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return *this;
}

float Strokes::Distance(glm::vec2 _p) const {
    float d = 1e9f;
    for (const Piece& s : m_pieces) {
        if (s.span < 0.f) {
            const glm::vec2 pa = _p - s.a, ba = s.b - s.a;
            // The floor on the divisor avoids 0 / 0 when both ends coincide; the segment then
            // measures as a point.
            const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
            d = std::min(d, glm::length(pa - ba * h));
            continue;
        }
        const glm::vec2 q = _p - s.a;
        const float r = s.b.x;
        // The angle of `_p` measured from the arc's start, in [0, 2π).
        float t = std::atan2(q.y, q.x) - s.from;
        // For an arc starting at -40 degrees, a point at -60 gives -20, which wraps to 340 and so
        // counts as beyond a shorter sweep.
        t -= std::floor(t / (2 * kPi)) * 2 * kPi;
        if (t <= s.span) {
            d = std::min(d, std::abs(glm::length(q) - r));
        } else {
            const glm::vec2 e0 = s.a + r * glm::vec2(std::cos(s.from), std::sin(s.from));
            const glm::vec2 e1 = s.a + r * glm::vec2(std::cos(s.from + s.span), std::sin(s.from + s.span));
            d = std::min({d, glm::length(_p - e0), glm::length(_p - e1)});
        }
    }
    return d;
}

}  // namespace artgen
