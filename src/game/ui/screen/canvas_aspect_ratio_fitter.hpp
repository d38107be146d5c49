#pragma once
#include "engine/core/behaviour.hpp"

namespace ozla {

/// Keeps its UI element at 16:9 (or 9:16 with m_Inverse) inside its parent on screens of another shape.
class CanvasAspectRatioFitter : public engine::Behaviour {
public:
    bool m_Inverse = false;
    /// Acts only on screens narrower than 16:9.
    bool m_JustUnderRelation = false;

    void Awake() override;
};

}  // namespace ozla
