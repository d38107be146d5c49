#pragma once
#include <vector>

#include "engine/core/object.hpp"

namespace ozla {

class IllustrationPanelController;

/// The photo slots of one album page (scene data).
struct PaginaClass {
    std::vector<engine::Ref<IllustrationPanelController>> m_Illustrations;
};

}  // namespace ozla
