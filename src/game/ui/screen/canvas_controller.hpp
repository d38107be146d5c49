#pragma once
#include "engine/core/behaviour.hpp"

namespace ozla {

/// Keeps its canvas only in the flavour it belongs to: a stand-alone canvas goes in the touch flavour and a
/// touch canvas in the stand-alone one.
class CanvasController : public engine::Behaviour {
public:
    bool m_isStandAlone = false;

    void Awake() override;
};

}  // namespace ozla
