#include "game/progress/loading_progress_bar.hpp"

#include <algorithm>

#include "engine/core/entity.hpp"
#include "game/progress/loading_screen_controller.hpp"

namespace ozla {

void LoadingProgressBar::Update() {
    const LoadingScreenController* screen = m_LoadingScreen.get();
    if (!screen) return;
    glm::vec3 s = transform().localScale();
    // Never quite zero, so the bar's start is always visible.
    s.x = m_FullScale * std::max(0.02f, screen->Progress());
    transform().SetLocalScale(s);
}

}  // namespace ozla
