#pragma once
#include <vector>

#include "engine/core/object.hpp"

namespace engine {
class Entity;
class Graphic;
class Shadow;
}  // namespace engine

namespace ozla {

/// The graphics a panel or button fade drives: every image, text and outline effect of an entity and its active
/// descendants, each with the alpha it was designed with (read when collected), so a fade in ends at that alpha
/// and not at full opacity.
class GraphicFader {
public:
    /// Collects once; later calls keep the first collection and its designed alphas.
    void Collect(engine::Entity& _root);
    bool collected() const { return m_collected; }
    /// Sets every collected alpha to its designed alpha × `_fraction` (0 hidden, 1 as designed).
    void Apply(float _fraction) const;

private:
    struct FadedGraphic {
        engine::Ref<engine::Graphic> graphic;
        float designed;
    };
    struct FadedOutline {
        engine::Ref<engine::Shadow> outline;
        float designed;
    };
    std::vector<FadedGraphic> m_graphics;
    std::vector<FadedOutline> m_outlines;
    bool m_collected = false;
};

/// The fade fraction of the panel and button fades at `_t` seconds: 2·t clamped to [0, 1] (half a second).
float FadeFraction(float _t);

}  // namespace ozla
