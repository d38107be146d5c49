#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/component.hpp"

namespace ozla {

/// Puts copies of one animated prop out of phase through the animator's float parameter "Offset".
class CycleOffset : public engine::Behaviour {
public:
    float m_Offset = 0.f;

    void Start() override;
};

/// Carries no data and does nothing; kept so scenes that name it load.
class CycleOffsetController : public engine::Component {};

}  // namespace ozla
