#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "game/ui/album/pagina_class.hpp"

namespace engine {
class Entity;
}

namespace ozla {

class PanelsAnimation;

/// The album's pages: one on screen at a time, next and previous wrapping among the open ones. The last page (the
/// photo of the whole game) opens only at 100 %.
class PageManager : public engine::Behaviour {
public:
    // Scene data the album's code does not read.
    engine::Ref<PanelsAnimation> m_illustrationsPanelParent;
    std::vector<PaginaClass> m_IllPanelContrList;
    int m_ActualPict = 0;

    /// The pages in order; the last one holds the completion photo.
    std::vector<engine::Ref<engine::Entity>> m_pages;
    engine::Ref<engine::Entity> m_nextPageButton;
    /// The page on screen.
    int m_index = 0;
    /// How many pages, from the first, can be visited; 0 when the pages are missing (the buttons do nothing).
    int m_LengthOpen = 0;

    void IncrementPage();
    void DecrementPage();

    void Start() override;

private:
    void ShowPage(int _page);
};

}  // namespace ozla
