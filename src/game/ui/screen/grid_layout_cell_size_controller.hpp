#pragma once
#include <glm/vec2.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Entity;
class GridLayoutGroup;
}  // namespace engine

namespace ozla {

/// Scales the cells of the grid on its entity so that they fill a scroll view's height, or a row its width.
class GridLayoutCellSizeController : public engine::Behaviour {
public:
    engine::Ref<engine::Entity> m_scrollViewPanel;
    bool m_rulesHeight = false;
    engine::Ref<engine::GridLayoutGroup> m_grid;

    /// The cell size that fills `_area`; answers `_cell` unchanged when the area, the cell or the columns
    /// leave nothing to scale by (a zero rectangle or zero columns would make NaN cells).
    static glm::vec2 FitCell(glm::vec2 _cell, glm::vec2 _area, float _spacingX, int _columns, bool _rulesHeight);

    void Start() override;
};

}  // namespace ozla
