#pragma once
#include "engine/core/behaviour.hpp"

namespace ozla {

/// Tells its sprite's dissolve material whether to take the 2D lights into account.
class LightDissolveController : public engine::Behaviour {
public:
    bool m_ApplyLight = false;

    void Start() override;
};

}  // namespace ozla
