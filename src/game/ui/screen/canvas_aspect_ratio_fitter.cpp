/*
 * Sets up an aspect ratio fitter once, at wake-up, from the screen relation held by
 * AspectRatioControllerCanvas, so the controller must have measured before this runs.
 */
#include "game/ui/screen/canvas_aspect_ratio_fitter.hpp"

#include "engine/core/entity.hpp"
#include "engine/ui/fitters.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ui/screen/aspect_ratio_controller_canvas.hpp"

namespace ozla {

void CanvasAspectRatioFitter::Awake() {
    using Controller = AspectRatioControllerCanvas;
    const float relation = Controller::m_Relation;
    if (relation == 1.f || (m_JustUnderRelation && relation >= 1.f)) return;
    auto* fitter = entity().GetComponent<engine::AspectRatioFitter>();
    if (!fitter) fitter = entity().AddComponent<engine::AspectRatioFitter>();
    using Mode = engine::AspectRatioFitter::AspectMode;
    if (!m_Inverse) {
        fitter->SetAspectRatio(Controller::m_BaseAspectRatio);
        // The side with less room leads: on 2400 x 1080 the relation is 1.25, so a height of 1080
        // gives a width of 1920.
        fitter->SetAspectMode(relation > 1.f ? Mode::HeightControlsWidth : Mode::WidthControlsHeight);
        return;
    }
    fitter->SetAspectRatio(1.f / Controller::m_BaseAspectRatio);
    // The screen turned a quarter, in 1920-wide units.
    if (auto* rect = entity().GetComponent<engine::RectTransform>()) rect->SetSizeDelta({Controller::scaledHeight(), Controller::scaledWidth()});
    // The modes swap with the sides: 2400 x 1080 is 1920 x 864 in scaled units, so a width of 864
    // gives a height of 1536.
    fitter->SetAspectMode(relation > 1.f ? Mode::WidthControlsHeight : Mode::HeightControlsWidth);
}

}  // namespace ozla
