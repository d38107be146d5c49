#pragma once
#include "engine/core/behaviour.hpp"

namespace ozla {

/// Something that can be told that what it watches has changed (the heroine's trigger volumes, localized texts).
class Observer : public engine::Behaviour {
public:
    virtual void OnNotify() = 0;
};

}  // namespace ozla
