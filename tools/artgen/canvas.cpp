#include "canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>
#include <stb_image_write.h>

namespace artgen {

Canvas::Canvas(int _w, int _h) : m_w(_w), m_h(_h), m_px(static_cast<std::size_t>(_w) * _h, Rgba(0.f)) {}

void Canvas::Blend(int _x, int _y, Rgba _c, float _a) {
    if (_x < 0 || _y < 0 || _x >= m_w || _y >= m_h) return;
    const float a = std::clamp(_a * _c.a, 0.f, 1.f);
    if (a <= 0.f) return;
    Rgba& d = m_px[static_cast<std::size_t>(_y) * m_w + _x];
    const float outA = a + d.a * (1.f - a);
    if (outA <= 0.f) return;
    const glm::vec3 rgb = (glm::vec3(_c) * a + glm::vec3(d) * d.a * (1.f - a)) / outA;
    d = Rgba(rgb, outA);
}

void Canvas::Shape(glm::vec2 _min, glm::vec2 _max, const std::function<float(glm::vec2)>& _sdf, const std::function<Rgba(glm::vec2)>& _color) {
    const int x0 = std::max(0, static_cast<int>(std::floor(_min.x)) - 1), y0 = std::max(0, static_cast<int>(std::floor(_min.y)) - 1);
    const int x1 = std::min(m_w - 1, static_cast<int>(std::ceil(_max.x)) + 1), y1 = std::min(m_h - 1, static_cast<int>(std::ceil(_max.y)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            const float cover = std::clamp(0.5f - _sdf(p), 0.f, 1.f);
            if (cover > 0.f) Blend(x, y, _color(p), cover);
        }
}

void Canvas::Shape(glm::vec2 _min, glm::vec2 _max, const std::function<float(glm::vec2)>& _sdf, Rgba _color) {
    Shape(_min, _max, _sdf, [_color](glm::vec2) { return _color; });
}

void Canvas::Circle(glm::vec2 _c, float _r, Rgba _color) {
    Shape(_c - _r, _c + _r, [=](glm::vec2 _p) { return glm::length(_p - _c) - _r; }, _color);
}

void Canvas::Ellipse(glm::vec2 _c, glm::vec2 _r, Rgba _color) {
    Shape(_c - _r, _c + _r,
          [=](glm::vec2 _p) {
              const glm::vec2 q = (_p - _c) / _r;
              const float k = glm::length(q);
              return (k - 1.f) * std::min(_r.x, _r.y);
          },
          _color);
}

namespace {
float RoundBox(glm::vec2 _p, glm::vec2 _min, glm::vec2 _max, float _r) {
    const glm::vec2 c = (_min + _max) * 0.5f, h = (_max - _min) * 0.5f - _r;
    const glm::vec2 q = glm::abs(_p - c) - h;
    return glm::length(glm::max(q, 0.f)) + std::min(std::max(q.x, q.y), 0.f) - _r;
}
}  // namespace

void Canvas::RoundRect(glm::vec2 _min, glm::vec2 _max, float _radius, Rgba _color) {
    Shape(_min, _max, [=](glm::vec2 _p) { return RoundBox(_p, _min, _max, _radius); }, _color);
}

void Canvas::RoundRect(glm::vec2 _min, glm::vec2 _max, float _radius, const std::function<Rgba(glm::vec2)>& _color) {
    Shape(_min, _max, [=](glm::vec2 _p) { return RoundBox(_p, _min, _max, _radius); }, _color);
}

void Canvas::Capsule(glm::vec2 _a, glm::vec2 _b, float _r, Rgba _color) {
    Shape(glm::min(_a, _b) - _r, glm::max(_a, _b) + _r,
          [=](glm::vec2 _p) {
              const glm::vec2 pa = _p - _a, ba = _b - _a;
              const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
              return glm::length(pa - ba * h) - _r;
          },
          _color);
}

void Canvas::Polygon(const std::vector<glm::vec2>& _pts, Rgba _color) {
    glm::vec2 mn(1e9f), mx(-1e9f);
    for (auto p : _pts) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    Shape(mn, mx,
          [&_pts](glm::vec2 _p) {
              float d = 1e9f;
              bool inside = false;
              for (std::size_t i = 0, j = _pts.size() - 1; i < _pts.size(); j = i++) {
                  const glm::vec2 a = _pts[j], b = _pts[i];
                  const glm::vec2 e = b - a, w = _p - a;
                  const float h = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-6f), 0.f, 1.f);
                  d = std::min(d, glm::length(w - e * h));
                  if (((a.y > _p.y) != (b.y > _p.y)) && (_p.x < (b.x - a.x) * (_p.y - a.y) / (b.y - a.y) + a.x)) inside = !inside;
              }
              return inside ? -d : d;
          },
          _color);
}

void Canvas::Glow(glm::vec2 _c, float _r, Rgba _color, float _falloff) {
    const int x0 = std::max(0, static_cast<int>(_c.x - _r)), x1 = std::min(m_w - 1, static_cast<int>(_c.x + _r));
    const int y0 = std::max(0, static_cast<int>(_c.y - _r)), y1 = std::min(m_h - 1, static_cast<int>(_c.y + _r));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - _c) / _r;
            if (d < 1.f) Blend(x, y, _color, std::pow(1.f - d, _falloff));
        }
}

void Canvas::Blit(const Canvas& _src, int _x, int _y) {
    for (int y = 0; y < _src.height(); ++y)
        for (int x = 0; x < _src.width(); ++x) {
            const int tx = _x + x, ty = _y + y;
            if (tx >= 0 && ty >= 0 && tx < m_w && ty < m_h) Set(tx, ty, _src.Get(x, y));
        }
}

bool Canvas::SavePng(const std::string& _path) const {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(m_w) * m_h * 4);
    for (std::size_t i = 0; i < m_px.size(); ++i)
        for (int c = 0; c < 4; ++c) bytes[i * 4 + c] = static_cast<std::uint8_t>(std::lround(std::clamp(m_px[i][c], 0.f, 1.f) * 255.f));
    return stbi_write_png(_path.c_str(), m_w, m_h, 4, bytes.data(), m_w * 4) != 0;
}

namespace {
float Hash(int _x, int _y, std::uint32_t _seed) {
    std::uint32_t h = static_cast<std::uint32_t>(_x) * 374761393u + static_cast<std::uint32_t>(_y) * 668265263u + _seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777215.f;
}
}  // namespace

float Noise(glm::vec2 _p, std::uint32_t _seed) {
    const int x = static_cast<int>(std::floor(_p.x)), y = static_cast<int>(std::floor(_p.y));
    const float fx = _p.x - x, fy = _p.y - y;
    const float u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
    const float a = Hash(x, y, _seed), b = Hash(x + 1, y, _seed), c = Hash(x, y + 1, _seed), d = Hash(x + 1, y + 1, _seed);
    return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v;
}

float Fbm(glm::vec2 _p, std::uint32_t _seed, int _octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < _octaves; ++i) {
        sum += Noise(_p, _seed + i * 17u) * amp;
        norm += amp;
        _p *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

Rgba Hex(const char* _hex, float _a) {
    unsigned v = 0;
    std::sscanf(_hex[0] == '#' ? _hex + 1 : _hex, "%x", &v);
    return Rgba(((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f, _a);
}

Rgba Mix(Rgba _a, Rgba _b, float _t) { return _a + (_b - _a) * std::clamp(_t, 0.f, 1.f); }
Rgba Shade(Rgba _c, float _f) { return Rgba(glm::clamp(glm::vec3(_c) * _f, 0.f, 1.f), _c.a); }

}  // namespace artgen
