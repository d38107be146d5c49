#include "game/ui/album/page_manager.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/progress/auto_save_controller.hpp"

namespace ozla {

void PageManager::Start() {
    const int pages = static_cast<int>(m_pages.size());
    const bool complete = AutoSaveController::SharedInstance().GetGame100x100Complete();
    if (engine::Entity* next = m_nextPageButton.get()) next->SetActive(complete);
    m_LengthOpen = complete ? pages : pages - 1;
    // The album needs its open pages and the completion page; with fewer the page buttons stay inert instead of
    // wrapping by zero or showing a page that is not there.
    if (m_LengthOpen < 1) {
        engine::Log::Error("album: " + std::to_string(pages) + " page(s) in the scene data; at least two are needed (the open "
                           "ones and the completion page); the page buttons do nothing");
        m_LengthOpen = 0;
    }
    m_index = 0;
    ShowPage(0);
}

void PageManager::IncrementPage() {
    if (m_LengthOpen < 1) return;
    m_index = (m_index + 1) % m_LengthOpen;
    ShowPage(m_index);
    if (SoundManager::SharedInstance) SoundManager::SharedInstance->PlaySound("PCMoveCursor", true);
}

void PageManager::DecrementPage() {
    if (m_LengthOpen < 1) return;
    m_index = (m_index + m_LengthOpen - 1) % m_LengthOpen;
    ShowPage(m_index);
    if (SoundManager::SharedInstance) SoundManager::SharedInstance->PlaySound("PCMoveCursor", true);
}

void PageManager::ShowPage(int _page) {
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (engine::Entity* page = m_pages[i].get()) page->SetActive(static_cast<int>(i) == _page);
}

}  // namespace ozla
