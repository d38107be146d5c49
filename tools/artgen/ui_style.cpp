/*
 * Paints the raised buttons and outlined symbols that the UI drawing code shares, and defines the
 * palettes they use. A shape arrives as a signed distance function, negative inside, and is
 * painted back to front: soft shadow, outlined body, then the face and its gloss. Moving or
 * growing a layer is done by shifting the sampled point or subtracting from the distance, so one
 * function serves every layer.
 */
#include "ui_style.hpp"

#include <algorithm>

#include "motifs.hpp"

namespace artgen {

const Palette kOrange{Hex("#f8b766"), Hex("#e8853a"), Hex("#b65c22")};
const Palette kTeal{Hex("#5cc3b8"), Hex("#2f9a92"), Hex("#1f6b66")};
const Palette kCream{Hex("#fffaf0"), Hex("#f1e2c4"), Hex("#cdb48a")};
const Palette kGrey{Hex("#c9c6cf"), Hex("#9a97a3"), Hex("#6e6b78")};
const Palette kGreen{Hex("#9be07a"), Hex("#5fae4a"), Hex("#3d7a2e")};
const Palette kBlue{Hex("#8fd0f5"), Hex("#4aa3dc"), Hex("#2d6f9e")};
const Palette kBerry{Hex("#f28a8a"), Hex("#d9485a"), Hex("#9a2a3c")};
const Palette kViolet{Hex("#c6a4f2"), Hex("#8f66d6"), Hex("#5e3f99")};
const Rgba kShadow = Hex("#1f1a26", 0.3f);
const Rgba kCreamInk = Hex("#fffaf0");
const Rgba kPrint = Hex("#5a4636");

void Raised(Canvas& _c, glm::vec2 _min, glm::vec2 _max, const std::function<float(glm::vec2)>& _sdf, const Palette& _p, bool _pressed, float _lip) {
    const float sink = _pressed ? PressedSink(_lip) : 0.f;
    const glm::vec2 down(0, 1);
    SoftShadow(_c, _min, _max + glm::vec2(0, _lip), [&](glm::vec2 _q) { return _sdf(_q - down * (_pressed ? 3.f : 7.f)); }, _pressed ? 4.f : 7.f, kShadow);
    // The lip stays at full depth while the face moves, so a press doesn't shift the button's
    // base: with a 10 px lip the face sinks 7 px and 3 px stay visible.
    auto body = [&](glm::vec2 _q) { return std::min(_sdf(_q - down * sink), _sdf(_q - down * _lip)); };
    Outlined(_c, _min, _max + glm::vec2(0, _lip), body, [&](glm::vec2) { return _p.lip; }, 3.f);
    const float dim = _pressed ? 0.93f : 1.f;
    _c.Shape(_min, _max + glm::vec2(0, sink), [&](glm::vec2 _q) { return _sdf(_q - down * sink); },
             [&](glm::vec2 _q) { return Shade(Mix(_p.top, _p.bottom, (_q.y - _min.y - sink) / (_max.y - _min.y)), dim); });
    // Gloss along the top of the face.
    const float h = _max.y - _min.y;
    // The larger of two distances intersects the shapes: the face inset by 8% of its height, cut
    // off 42% of the way down, where the white has faded to nothing.
    _c.Shape(_min, _max, [&](glm::vec2 _q) { return std::max(_sdf(_q - down * sink) + h * 0.08f, _q.y - (_min.y + sink + h * 0.42f)); },
             [&](glm::vec2 _q) { return Hex("#ffffff", 0.32f * std::clamp(1.f - (_q.y - _min.y - sink) / (h * 0.42f), 0.f, 1.f)); });
}

void Pictogram(Canvas& _c, glm::vec2 _min, glm::vec2 _max, const std::function<float(glm::vec2)>& _sdf, Rgba _fill, float _outline) {
    const glm::vec2 drop(0, 3);
    SoftShadow(_c, _min, _max + drop, [&](glm::vec2 _q) { return _sdf(_q - drop) - _outline; }, 3.f, Hex("#1f1a26", 0.28f));
    Outlined(_c, _min, _max, _sdf, [&](glm::vec2) { return _fill; }, _outline);
}

}  // namespace artgen
