#pragma once
#include <cstdint>
#include <vector>

#include "canvas.hpp"

// Small painted things shared by the backdrops, the menu art and the album photos. Image space: y grows
// downwards; "base" is the bottom centre a thing stands on.
namespace artgen {

/// The thin dark outline drawn around characters and menu pieces.
inline const Rgba kInk = Hex("#1f1a26", 0.55f);

/// Signed distance to a closed polygon (negative inside).
float PolygonSdf(const std::vector<glm::vec2>& _pts, glm::vec2 _p);
/// Paints `_sdf` with a dark outline of `_outline` px around it (no outline when 0).
void Outlined(Canvas& _c, glm::vec2 _min, glm::vec2 _max, const std::function<float(glm::vec2)>& _sdf,
              const std::function<Rgba(glm::vec2)>& _color, float _outline = 2.5f, Rgba _ink = kInk);
/// A soft shadow of a shape: coverage fades over `_blur` px.
void SoftShadow(Canvas& _c, glm::vec2 _min, glm::vec2 _max, const std::function<float(glm::vec2)>& _sdf, float _blur, Rgba _color);
/// Signed distance to a rounded box.
float RoundBoxSdf(glm::vec2 _p, glm::vec2 _min, glm::vec2 _max, float _r);

/// Vertical gradient over the whole canvas: `_top` at row 0, `_horizon` at `_horizonY` and below.
void SkyGradient(Canvas& _c, Rgba _top, Rgba _horizon, float _horizonY, float _curve = 1.f);
/// A sun or moon disc with a wide glow.
void Sun(Canvas& _c, glm::vec2 _centre, float _r, Rgba _disc, Rgba _glow);
/// A puffy cloud `_width` px wide with a flat-ish base; `_soft` > 1 blurs its edge.
void Cloud(Canvas& _c, glm::vec2 _centre, float _width, std::uint32_t _seed, Rgba _light, Rgba _shade, float _soft = 1.f,
           float _outline = 0.f);
/// A boulder standing on `_base`.
void Rock(Canvas& _c, glm::vec2 _base, float _w, float _h, std::uint32_t _seed, Rgba _light, Rgba _dark, float _outline = 0.f);
/// A fir tree; `_snow` with alpha 0 draws none.
void Pine(Canvas& _c, glm::vec2 _base, float _h, Rgba _green, Rgba _dark, Rgba _snow);
/// A round leafy tree (an oak when wide).
void RoundTree(Canvas& _c, glm::vec2 _base, float _h, float _w, std::uint32_t _seed, Rgba _leaf, Rgba _leafDark, Rgba _trunk);
/// A tuft of grass blades.
void GrassTuft(Canvas& _c, glm::vec2 _base, float _h, std::uint32_t _seed, Rgba _light, Rgba _dark, int _blades = 7);
/// A curling fern frond leaving `_base` at `_angle` (radians from straight up, positive to the right).
void Fern(Canvas& _c, glm::vec2 _base, float _len, float _angle, std::uint32_t _seed, Rgba _color);
/// A little five-petal flower.
void Flower(Canvas& _c, glm::vec2 _pos, float _r, Rgba _petal, Rgba _heart);
/// A crystal prism with a lit and a shaded face and a glow around its tip.
void Crystal(Canvas& _c, glm::vec2 _base, float _h, float _w, float _angle, Rgba _color, float _glow = 1.f);
/// A five-pointed star.
void Star(Canvas& _c, glm::vec2 _centre, float _r, Rgba _color, float _outline = 0.f);
/// A small round-headed figure in Ozla's look (`_scale` 1 ≈ 64 px tall), standing or sitting, facing right.
void Figure(Canvas& _c, glm::vec2 _base, float _scale, Rgba _body, Rgba _hair, Rgba _scarf, bool _sitting);
/// A toothed stalactite hanging from `_top` (or a stalagmite growing up from it when `_up`).
void Spike(Canvas& _c, glm::vec2 _root, float _len, float _w, bool _up, Rgba _color, Rgba _rim);

/// A padlock `_scale` × (112 × 144) px, its body centred on `_centre`.
void Padlock(Canvas& _c, glm::vec2 _centre, float _scale);
/// The colours of a feather: the vane fades from white at the foot to `tip`; `barbs` streak it, `down` is the fluff.
struct FeatherTint {
    Rgba tip, barbs, down;
};
/// The pale blue of the stage feather.
inline const FeatherTint kSkyFeather{Hex("#9fd3ff"), Hex("#7fb6e0", 0.45f), Hex("#eef6ff", 0.85f)};
/// A feather `_len` px long leaning by `_angle` radians; `_ghost` paints the empty slot version. A `_halo` with alpha
/// paints a soft glow `_len` × 0.12 px wide around the vane first and doubles the outline, for a feather in a stage.
void Feather(Canvas& _c, glm::vec2 _centre, float _len, float _angle, bool _ghost = false, const FeatherTint& _tint = kSkyFeather,
             Rgba _halo = Rgba(0.f));

}  // namespace artgen
