/*
 * Describes the screen components to the engine's type registry, tying each name to its class, its
 * settable fields and the operations that can be called by name. The names are plain strings the
 * compiler does not check against the members, so a renamed member needs its string considered
 * separately.
 */
#include "game/ui/screen/screen_adaptation_types.hpp"

#include "engine/core/registry.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/layout_group.hpp"
#include "game/ui/main_menu/controls_panel.hpp"
#include "game/ui/screen/aspect_ratio_controller_canvas.hpp"
#include "game/ui/screen/canvas_aspect_ratio_fitter.hpp"
#include "game/ui/screen/canvas_controller.hpp"
#include "game/ui/screen/grid_layout_cell_size_controller.hpp"
#include "game/ui/screen/orientation_panel_controller.hpp"
#include "game/ui/screen/orientation_switcher.hpp"
#include "game/ui/screen/stage_column_canvas.hpp"

namespace ozla {

void RegisterScreenAdaptationTypes() {
    auto& r = engine::TypeRegistry::Get();
    // ToVertical and ToHorizontal carry the names the stage broadcasts, the same pair
    // OrientationSwitcher answers to.
    r.AddComponent<AspectRatioControllerCanvas>("AspectRatioControllerCanvas")
        .Field("m_CameraChanged", &AspectRatioControllerCanvas::m_CameraChanged)
        .Op("PutBars", &AspectRatioControllerCanvas::PutBars)
        .Op("ToVertical", &AspectRatioControllerCanvas::ToVertical)
        .Op("ToHorizontal", &AspectRatioControllerCanvas::ToHorizontal);
    // Both flags are read only in Awake, so a value set later has no effect.
    r.AddComponent<CanvasAspectRatioFitter>("CanvasAspectRatioFitter")
        .Field("m_Inverse", &CanvasAspectRatioFitter::m_Inverse)
        .Field("m_JustUnderRelation", &CanvasAspectRatioFitter::m_JustUnderRelation);
    r.AddComponent<CanvasController>("CanvasController").Field("m_isStandAlone", &CanvasController::m_isStandAlone);
    // m_grid may stay empty, as Start then looks on its own entity; without m_scrollViewPanel the
    // cells are left alone.
    r.AddComponent<GridLayoutCellSizeController>("GridLayoutCellSizeController")
        .Field("m_scrollViewPanel", &GridLayoutCellSizeController::m_scrollViewPanel)
        .Field("m_rulesHeight", &GridLayoutCellSizeController::m_rulesHeight)
        .Field("m_grid", &GridLayoutCellSizeController::m_grid);
    r.AddComponent<OrientationPanelController>("OrientationPanelController")
        .Base<ControlsPanel>()
        .Field("m_animationPanel", &OrientationPanelController::m_animationPanel);
    r.AddComponent<OrientationSwitcher>("OrientationSwitcher")
        .Field("m_Horizontal", &OrientationSwitcher::m_Horizontal)
        .Field("m_Vertical", &OrientationSwitcher::m_Vertical)
        .Op("ToVertical", &OrientationSwitcher::ToVertical)
        .Op("ToHorizontal", &OrientationSwitcher::ToHorizontal);
    r.AddComponent<DeativeOnTouchScreen>("DeativeOnTouchScreen");
    // A column width of zero or less keeps the canvas out of column mode. The three values are
    // used when the canvas enters the column, so a change made while in it waits for the next
    // entry.
    r.AddComponent<StageColumnCanvas>("StageColumnCanvas")
        .Field("m_ColumnWidth", &StageColumnCanvas::m_ColumnWidth)
        .Field("m_Margin", &StageColumnCanvas::m_Margin)
        .Field("m_Gap", &StageColumnCanvas::m_Gap);
}

}  // namespace ozla
