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

    /// A tapered stroke from `_a` to `_b`, widest (`_width`) in the middle: leaves, blades, fronds.
    void Leaf(glm::vec2 _a, glm::vec2 _b, float _width, Rgba _color);
    /// An ellipse turned by `_angle` radians.
    void Ellipse(glm::vec2 _c, glm::vec2 _r, float _angle, Rgba _color);
    /// Paints the area below the line y = _ridge(x) (rows grow downwards) down to `_bottom`, anti-aliased on the
    /// line; `_color` gets the pixel centre and its depth below the line.
    void FillBelow(const std::function<float(float)>& _ridge, const std::function<Rgba(glm::vec2, float)>& _color, float _bottom = 1e9f);
    /// Paints every pixel through `_color`, composited over what is there.
    void Fill(const std::function<Rgba(glm::vec2)>& _color);

    /// Copies `_src` into this canvas with its top-left at (_x, _y).
    void Blit(const Canvas& _src, int _x, int _y);
    /// Composites `_src` over this canvas with its top-left at (_x, _y).
    void Over(const Canvas& _src, int _x, int _y, float _opacity = 1.f);
    /// A copy scaled to `_w` × `_h`, area-averaged with premultiplied alpha so edges stay clean.
    Canvas Resized(int _w, int _h) const;
    /// Reads a PNG; false (and an empty canvas) when the file cannot be decoded.
    static bool LoadPng(const std::string& _path, Canvas& _out);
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
/// Value noise that repeats every `_period` cells along x, for backdrops that tile sideways.
float TileNoise(glm::vec2 _p, int _period, std::uint32_t _seed);
/// Fractal noise repeating every `_period` cells along x (each octave doubles the period with the frequency).
float TileFbm(glm::vec2 _p, int _period, std::uint32_t _seed, int _octaves = 4);
/// Deterministic random number in [0, 1) for placing things.
float Rand(std::uint32_t _seed, int _i);
Rgba Hex(const char* _hex, float _a = 1.f);
Rgba Mix(Rgba _a, Rgba _b, float _t);
Rgba Shade(Rgba _c, float _f);

}  // namespace artgen
