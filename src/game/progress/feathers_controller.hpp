#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Text;
}

namespace ozla {

/// Shows the feather totals on a menu screen: the story count (or the extra-stage count) over m_totalFeathers.
class FeathersController : public engine::Behaviour {
public:
    int m_totalFeathers = 0;
    engine::Ref<engine::Text> m_actualFeathersText;
    engine::Ref<engine::Text> m_totalFeathersText;
    bool m_isDeruzeBox = false;

    void Start() override;
};

}  // namespace ozla
