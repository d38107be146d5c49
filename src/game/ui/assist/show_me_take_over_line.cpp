/*
 * Compares the line's visibility with ShowMe::Playing on each Update and switches it only when the
 * two differ.
 */
#include "game/ui/assist/show_me_take_over_line.hpp"

#include "engine/core/entity.hpp"
#include "game/assist/show_me.hpp"

namespace ozla {

void ShowMeTakeOverLine::Update() {
    engine::Entity* line = m_line.get();
    if (!line) return;
    const bool show = ShowMe::Playing();
    if (line->activeSelf() != show) line->SetActive(show);
}

}  // namespace ozla
