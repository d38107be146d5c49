/*
 * Resizes a grid's cells once, at start: Start gathers the grid, the laid-out panel rectangle and
 * the column count, and FitCell turns them into one divisor for both sides, which keeps the cell's
 * shape.
 */
#include "game/ui/screen/grid_layout_cell_size_controller.hpp"

#include <cmath>

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"

namespace ozla {

glm::vec2 GridLayoutCellSizeController::FitCell(glm::vec2 _cell, glm::vec2 _area, float _spacingX, int _columns, bool _rulesHeight) {
    float k = 0.f;
    if (_rulesHeight) {
        if (_area.y <= 0.f) return _cell;
        k = _cell.y / _area.y;
    } else {
        if (_columns <= 0) return _cell;
        // The gaps come off before the split: 430 wide, 4 columns and a spacing of 10 leave 100
        // each, so a 200 x 100 cell has k = 2 and becomes 100 x 50.
        const float column = (_area.x - _spacingX * float(_columns - 1)) / float(_columns);
        if (column <= 0.f) return _cell;
        k = _cell.x / column;
    }
    // Written as a negation so that NaN is refused too.
    if (!(k > 0.f) || !std::isfinite(k)) return _cell;
    return _cell / k;
}

void GridLayoutCellSizeController::Start() {
    engine::GridLayoutGroup* grid = m_grid.get();
    if (!grid) grid = entity().GetComponent<engine::GridLayoutGroup>();
    engine::Entity* panel = m_scrollViewPanel.get();
    auto* rect = panel ? panel->GetComponent<engine::RectTransform>() : nullptr;
    if (!grid || !rect) {
        engine::Log::Warning("GridLayoutCellSizeController on " + entity().name() + ": no grid or no scroll view, the cells stay as they are");
        return;
    }
    // The rectangle is only known once its canvas has laid out.
    if (auto* canvas = panel->GetComponentInParent<engine::Canvas>()) canvas->EnsureLayout(true);
    // Without a fixed column count the 0 makes FitCell keep the cell when fitting by width;
    // fitting by height ignores it.
    const int columns = grid->constraint() == engine::GridLayoutGroup::Constraint::FixedColumnCount ? grid->constraintCount() : 0;
    const engine::UiRect r = rect->rect();
    grid->SetCellSize(FitCell(grid->cellSize(), {r.width, r.height}, grid->spacing().x, columns, m_rulesHeight));
}

}  // namespace ozla
