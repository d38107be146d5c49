#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace ozla {

/// Keeps the touch or the desktop variant of a screen: on creation, switches off the entities of the other
/// flavour. The flavour is the application's (a touch screen present, or --touch / --standalone).
class GuiFlavour : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Entity>> m_touchOnly;
    std::vector<engine::Ref<engine::Entity>> m_desktopOnly;

    void Awake() override;
};

}  // namespace ozla
