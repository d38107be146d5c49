#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/glm.hpp>

namespace artgen {

using Rgba = glm::vec4;  // straight alpha, 0..1

/// A float RGBA image that shapes are painted onto with anti-aliased edges (signed-distance coverage).
class Canvas {
public:
    Canvas(int _w, int _h);
    int width() const { return m_w; }
    int height() const { return m_h; }

    Rgba Get(int _x, int _y) const { return m_px[static_cast<std::size_t>(_y) * m_w + _x]; }
    void Set(int _x, int _y, Rgba _c) { m_px[static_cast<std::size_t>(_y) * m_w + _x] = _c; }
    /// Composites `_c` over the pixel with coverage `_a`.
    void Blend(int _x, int _y, Rgba _c, float _a);

    /// Paints a shape given by its signed distance (pixels, negative inside) over a bounding box, coloured per pixel.
    void Shape(glm::vec2 _min, glm::vec2 _max, const std::function<float(glm::vec2)>& _sdf, const std::function<Rgba(glm::vec2)>& _color);
    void Shape(glm::vec2 _min, glm::vec2 _max, const std::function<float(glm::vec2)>& _sdf, Rgba _color);

    void Circle(glm::vec2 _c, float _r, Rgba _color);
    void Ellipse(glm::vec2 _c, glm::vec2 _r, Rgba _color);
    void RoundRect(glm::vec2 _min, glm::vec2 _max, float _radius, Rgba _color);
    void RoundRect(glm::vec2 _min, glm::vec2 _max, float _radius, const std::function<Rgba(glm::vec2)>& _color);
    /// A thick line with round caps.
    void Capsule(glm::vec2 _a, glm::vec2 _b, float _r, Rgba _color);
    void Polygon(const std::vector<glm::vec2>& _pts, Rgba _color);
    /// A soft radial glow: alpha falls off from the centre.
    void Glow(glm::vec2 _c, float _r, Rgba _color, float _falloff = 2.f);

    /// Copies `_src` into this canvas with its top-left at (_x, _y).
    void Blit(const Canvas& _src, int _x, int _y);
    /// Writes a PNG (premultiplying nothing: straight alpha).
    bool SavePng(const std::string& _path) const;

private:
    int m_w, m_h;
    std::vector<Rgba> m_px;
};

/// Smooth value noise in [0, 1].
float Noise(glm::vec2 _p, std::uint32_t _seed);
/// Fractal noise: a few octaves of Noise.
float Fbm(glm::vec2 _p, std::uint32_t _seed, int _octaves = 4);
Rgba Hex(const char* _hex, float _a = 1.f);
Rgba Mix(Rgba _a, Rgba _b, float _t);
Rgba Shade(Rgba _c, float _f);

}  // namespace artgen
