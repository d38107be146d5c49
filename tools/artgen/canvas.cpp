/*
 * Paints, scales, loads and saves float RGBA images and supplies the noise and colour helpers used
 * to fill them. The outline shapes build a signed distance function and pass it to Shape, which
 * turns distance into coverage and hands each touched pixel to Blend. Glow, FillBelow, Fill and
 * Over work out their own opacity and call Blend directly. Blend clips to the image and keeps
 * colours in straight alpha, while Get and Set index the pixel array unchecked, so code that uses
 * them must stay in range itself.
 */
#include "canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>
#include <stb_image.h>
#include <stb_image_write.h>

namespace artgen {

// Pixels lie row by row and start fully transparent. Widening to size_t before the multiplication
// keeps large images from overflowing int.
Canvas::Canvas(int _w, int _h) : m_w(_w), m_h(_h), m_px(static_cast<std::size_t>(_w) * _h, Rgba(0.f)) {}

// Source-over for straight alpha: colours are weighted by their alphas, then divided by the
// combined alpha. Half-covered white over opaque black gives alpha 1 and grey 0.5; over an empty
// pixel the colour arrives unchanged with alpha 0.5. Positions outside the image are ignored, so
// callers may paint past the edges.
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

// The box is widened by a pixel and clipped to the image, so the soft edge is not cut off.
// Distance is sampled at pixel centres: on the outline coverage is 0.5, at -0.2 it is 0.7, and
// from 0.5 outwards nothing is painted.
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

// Scales space so the ellipse becomes a unit circle, then converts back to pixels with the smaller
// radius. That is an approximation: with radii 40 and 10, a point 1 pixel beyond the long tip
// measures 0.25, so the edge is softer there.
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
// Signed distance to a box whose half size is first shrunk by the radius and then grown back,
// which rounds the corners. The first term measures points outside the shrunk box, the second
// those inside it.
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
              // Position of the nearest point along the segment, held between its ends to form the
              // round caps. The lower bound on the divisor lets equal end points paint a circle
              // instead of dividing by zero.
              const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
              return glm::length(pa - ba * h) - _r;
          },
          _color);
}

// The distance is that to the nearest edge, and its sign comes from the even-odd rule, so
// overlapping areas can become holes. The outline closes itself from last point to first, and an
// empty list paints nothing because its box stays inverted.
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
                  // Only edges that cross the pixel's row count, which also keeps horizontal edges
                  // away from the division.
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
            // With a falloff of 2, halfway to the rim leaves a quarter of the colour's alpha.
            if (d < 1.f) Blend(x, y, _color, std::pow(1.f - d, _falloff));
        }
}

void Canvas::Leaf(glm::vec2 _a, glm::vec2 _b, float _width, Rgba _color) {
    const float half = _width * 0.5f;
    Shape(glm::min(_a, _b) - half, glm::max(_a, _b) + half,
          [=](glm::vec2 _p) {
              const glm::vec2 pa = _p - _a, ba = _b - _a;
              const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
              // The radius follows a half sine wave: zero at both ends and half the width in the
              // middle.
              return glm::length(pa - ba * h) - half * std::sin(h * 3.14159265f);
          },
          _color);
}

void Canvas::Ellipse(glm::vec2 _c, glm::vec2 _r, float _angle, Rgba _color) {
    // A square with the larger radius as half its side holds the ellipse at any angle. The offset
    // is then turned back by the angle, so the test runs along the ellipse's own axes.
    const float cs = std::cos(_angle), sn = std::sin(_angle), m = std::max(_r.x, _r.y);
    Shape(_c - m, _c + m,
          [=](glm::vec2 _p) {
              const glm::vec2 d = _p - _c;
              const glm::vec2 q = glm::vec2(d.x * cs + d.y * sn, -d.x * sn + d.y * cs) / _r;
              return (glm::length(q) - 1.f) * std::min(_r.x, _r.y);
          },
          _color);
}

// Works column by column. Dividing the vertical depth by norm approximates the distance across a
// sloping line, which keeps the edge equally soft on steep parts: at slope 1, a depth of 0.5 gives
// coverage of about 0.85 instead of 1. Rows start above the line to catch that edge, while the
// bottom is cut off hard.
void Canvas::FillBelow(const std::function<float(float)>& _ridge, const std::function<Rgba(glm::vec2, float)>& _color, float _bottom) {
    const int yEnd = std::min(m_h, static_cast<int>(std::ceil(_bottom)));
    for (int x = 0; x < m_w; ++x) {
        const float r = _ridge(x + 0.5f);
        const float slope = _ridge(x + 1.f) - _ridge(x);
        const float norm = std::sqrt(1.f + slope * slope);
        for (int y = std::max(0, static_cast<int>(std::floor(r - norm - 1.f))); y < yEnd; ++y) {
            const float py = y + 0.5f;
            const float cover = std::clamp(0.5f + (py - r) / norm, 0.f, 1.f);
            if (cover > 0.f) Blend(x, y, _color({x + 0.5f, py}, py - r), cover);
        }
    }
}

void Canvas::Fill(const std::function<Rgba(glm::vec2)>& _color) {
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x) Blend(x, y, _color({x + 0.5f, y + 0.5f}), 1.f);
}

void Canvas::Over(const Canvas& _src, int _x, int _y, float _opacity) {
    for (int y = 0; y < _src.height(); ++y)
        for (int x = 0; x < _src.width(); ++x) Blend(_x + x, _y + y, _src.Get(x, y), _opacity);
}

// Averages source areas when neither axis grows, otherwise blends the four nearest pixels. From 4
// pixels to 3, the middle one spans 1.33 to 2.67 and takes 0.67 each of source pixels 1 and 2.
Canvas Canvas::Resized(int _w, int _h) const {
    Canvas out(std::max(1, _w), std::max(1, _h));
    const float sx = static_cast<float>(m_w) / out.m_w, sy = static_cast<float>(m_h) / out.m_h;
    // Premultiplying stops the hidden colour of transparent pixels from bleeding into edges, and
    // clamping repeats the border pixels.
    auto at = [&](int _x, int _y) {
        const Rgba c = Get(std::clamp(_x, 0, m_w - 1), std::clamp(_y, 0, m_h - 1));
        return Rgba(glm::vec3(c) * c.a, c.a);
    };
    for (int y = 0; y < out.m_h; ++y)
        for (int x = 0; x < out.m_w; ++x) {
            Rgba sum(0.f);
            if (sx >= 1.f && sy >= 1.f) {
                // Box filter over the pixel's footprint, partial source pixels weighted by overlap.
                const float x0 = x * sx, x1 = x0 + sx, y0 = y * sy, y1 = y0 + sy;
                float wsum = 0.f;
                for (int j = static_cast<int>(y0); j < static_cast<int>(std::ceil(y1)) && j < m_h; ++j) {
                    const float wy = std::min(y1, j + 1.f) - std::max(y0, static_cast<float>(j));
                    for (int i = static_cast<int>(x0); i < static_cast<int>(std::ceil(x1)) && i < m_w; ++i) {
                        const float w = wy * (std::min(x1, i + 1.f) - std::max(x0, static_cast<float>(i)));
                        sum += at(i, j) * w;
                        wsum += w;
                    }
                }
                sum /= std::max(wsum, 1e-6f);
            } else {
                // Lines up pixel centres: when doubling, output pixel 0 falls at -0.25, which is
                // why reads before the first pixel must be clamped.
                const float fx = (x + 0.5f) * sx - 0.5f, fy = (y + 0.5f) * sy - 0.5f;
                const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
                const float tx = fx - ix, ty = fy - iy;
                sum = (at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx) * (1 - ty) + (at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx) * ty;
            }
            // Returns to straight alpha. Nearly transparent results become plain zero, which
            // avoids dividing by almost nothing.
            out.Set(x, y, sum.a > 1e-5f ? Rgba(glm::vec3(sum) / sum.a, sum.a) : Rgba(0.f));
        }
    return out;
}

bool Canvas::LoadPng(const std::string& _path, Canvas& _out) {
    int w = 0, h = 0, n = 0;
    // Asking for four channels gives four bytes per pixel whatever the file holds, as the loop
    // below relies on.
    unsigned char* data = stbi_load(_path.c_str(), &w, &h, &n, 4);
    if (!data) {
        _out = Canvas(0, 0);
        return false;
    }
    _out = Canvas(w, h);
    for (std::size_t i = 0; i < _out.m_px.size(); ++i)
        _out.m_px[i] = Rgba(data[i * 4] / 255.f, data[i * 4 + 1] / 255.f, data[i * 4 + 2] / 255.f, data[i * 4 + 3] / 255.f);
    stbi_image_free(data);
    return true;
}

// Replaces pixels, transparent ones included, where Over would blend them. The bounds test is
// needed because Set has none.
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
// Repeatable value from 0 to 1 inclusive for a lattice point. Unsigned arithmetic wraps by
// definition, and 24 bits fit a float exactly.
float Hash(int _x, int _y, std::uint32_t _seed) {
    std::uint32_t h = static_cast<std::uint32_t>(_x) * 374761393u + static_cast<std::uint32_t>(_y) * 668265263u + _seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777215.f;
}
}  // namespace

// Blends the four corner values of the cell with smoothstep weights, so slopes are flat at cell
// borders and no creases show. Using floor keeps cells continuous across negative coordinates.
float Noise(glm::vec2 _p, std::uint32_t _seed) {
    const int x = static_cast<int>(std::floor(_p.x)), y = static_cast<int>(std::floor(_p.y));
    const float fx = _p.x - x, fy = _p.y - y;
    const float u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
    const float a = Hash(x, y, _seed), b = Hash(x + 1, y, _seed), c = Hash(x, y + 1, _seed), d = Hash(x + 1, y + 1, _seed);
    return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v;
}

// Each octave has half the weight of the previous one and its own seed; dividing by the total
// weight keeps the result in 0 to 1. At least one octave is needed.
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

float TileNoise(glm::vec2 _p, int _period, std::uint32_t _seed) {
    const int x = static_cast<int>(std::floor(_p.x)), y = static_cast<int>(std::floor(_p.y));
    const float fx = _p.x - x, fy = _p.y - y;
    const float u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
    const int p = std::max(1, _period);
    // Wraps negative cells too: with period 8, cell -1 becomes 7, whose right neighbour is 0. Rows
    // are not wrapped.
    const int x0 = ((x % p) + p) % p, x1 = (x0 + 1) % p;
    const float a = Hash(x0, y, _seed), b = Hash(x1, y, _seed), c = Hash(x0, y + 1, _seed), d = Hash(x1, y + 1, _seed);
    return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v;
}

float TileFbm(glm::vec2 _p, int _period, std::uint32_t _seed, int _octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < _octaves; ++i) {
        sum += TileNoise(_p, _period, _seed + i * 17u) * amp;
        norm += amp;
        // Must be exactly 2, matching the doubled period, or the octaves would no longer meet at
        // the seam.
        _p *= 2.f;
        _period *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Scaling keeps the result below 1, since Hash can return 1 itself.
float Rand(std::uint32_t _seed, int _i) { return Hash(_i, 7919, _seed) * 0.9999f; }

// Takes RRGGBB with or without the leading #; "#ff8000" gives 1, 0.502, 0. Text that does not
// parse gives black, and opacity comes only from the argument.
Rgba Hex(const char* _hex, float _a) {
    unsigned v = 0;
    std::sscanf(_hex[0] == '#' ? _hex + 1 : _hex, "%x", &v);
    return Rgba(((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f, _a);
}

Rgba Mix(Rgba _a, Rgba _b, float _t) { return _a + (_b - _a) * std::clamp(_t, 0.f, 1.f); }
// Factors above 1 brighten until a channel reaches 1; alpha is left alone.
Rgba Shade(Rgba _c, float _f) { return Rgba(glm::clamp(glm::vec3(_c) * _f, 0.f, 1.f), _c.a); }

}  // namespace artgen
