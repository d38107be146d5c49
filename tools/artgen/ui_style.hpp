#pragma once
#include <functional>

#include "canvas.hpp"

// The menu look shared by every UI sprite: candy-like raised faces over a darker lip, cream pictograms with the
// thin ink outline, soft shadows.
namespace artgen {

struct Palette {
    Rgba top, bottom, lip;
};
extern const Palette kOrange, kTeal, kCream, kGrey, kGreen, kBlue, kBerry, kViolet;
/// The soft shadow under raised menu pieces.
extern const Rgba kShadow;
/// Cream of pictograms and button text.
extern const Rgba kCreamInk;
/// Dark brown of symbols printed on light faces (key caps, the padlock's keyhole).
extern const Rgba kPrint;

/// A raised face `_sdf` (its shape at rest, inside [_min, _max]) over a darker lip `_lip` px deep; pressed, the face
/// sinks onto the lip and the shadow tightens. The frame must leave `_lip` px plus the shadow below `_max`.
void Raised(Canvas& _c, glm::vec2 _min, glm::vec2 _max, const std::function<float(glm::vec2)>& _sdf, const Palette& _p, bool _pressed,
            float _lip = 10.f);
/// How far a pressed face of lip `_lip` sinks, for drawing a symbol that rides on it.
inline float PressedSink(float _lip) { return _lip * 0.7f; }
/// A flat symbol with the ink outline and a small soft drop shadow, so it reads on a coloured disc and on a panel.
void Pictogram(Canvas& _c, glm::vec2 _min, glm::vec2 _max, const std::function<float(glm::vec2)>& _sdf, Rgba _fill = kCreamInk,
               float _outline = 3.f);

}  // namespace artgen
