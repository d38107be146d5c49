/*
 * Makes the photo album known to the engine's type registry: three component types and one plain
 * record, with text names tied to member pointers. The fields cover what the album's classes work
 * from, such as the feathers a slot needs or the list of pages, and the operations are methods
 * offered by name. The names are plain strings, so the compiler does not notice when one stops
 * matching the member beside it.
 */
#include "game/ui/album/album_types.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/album/illustration_panel_controller.hpp"
#include "game/ui/album/page_manager.hpp"
#include "game/ui/album/picture_text_controller.hpp"
#include "game/ui/framework/panels_animation.hpp"

namespace ozla {

void RegisterAlbumTypes() {
    auto& r = engine::TypeRegistry::Get();
    // ZoomImage and IsOpen have no entry here; the photo slots call them directly in C++.
    r.AddComponent<PictureTextController>("PictureTextController")
        .Field("m_titleText", &PictureTextController::m_titleText)
        .Field("m_bodyText", &PictureTextController::m_bodyText)
        .Field("m_photoImage", &PictureTextController::m_photoImage)
        .Field("m_textPanel", &PictureTextController::m_textPanel)
        .Op("ShowPhotoText", &PictureTextController::ShowPhotoText)
        .Op("Close", &PictureTextController::Close);
    // m_id has no entry: Awake works it out from m_totalFeathers, so a stored value would be
    // overwritten.
    r.AddComponent<IllustrationPanelController>("IllustrationPanelController")
        .Field("m_totalFeathers", &IllustrationPanelController::m_totalFeathers)
        .Field("m_namePicture", &IllustrationPanelController::m_namePicture)
        .Field("m_nameText", &IllustrationPanelController::m_nameText)
        .Field("m_lockImage", &IllustrationPanelController::m_lockImage)
        .Field("m_illustrationImage", &IllustrationPanelController::m_illustrationImage)
        .Field("m_actualFeathersText", &IllustrationPanelController::m_actualFeathersText)
        .Field("m_maxFeathersText", &IllustrationPanelController::m_maxFeathersText)
        .Field("m_pictureTextPanel", &IllustrationPanelController::m_pictureTextPanel)
        .Field("m_particle", &IllustrationPanelController::m_particle)
        .Field("m_Selector", &IllustrationPanelController::m_Selector)
        .Op("LoadPictureText", &IllustrationPanelController::LoadPictureText)
        .Op("ActiveSelector", &IllustrationPanelController::ActiveSelector);
    r.AddStruct<PaginaClass>("PaginaClass").Field("m_Illustrations", &PaginaClass::m_Illustrations);
    // PageManager::Start sets m_index and m_LengthOpen anew, so starting values given to them here
    // do not last. With six pages m_LengthOpen becomes 6 once the game is complete and 5 before
    // that.
    r.AddComponent<PageManager>("PageManager")
        .Field("m_illustrationsPanelParent", &PageManager::m_illustrationsPanelParent)
        .Field("m_IllPanelContrList", &PageManager::m_IllPanelContrList)
        .Field("m_ActualPict", &PageManager::m_ActualPict)
        .Field("m_pages", &PageManager::m_pages)
        .Field("m_nextPageButton", &PageManager::m_nextPageButton)
        .Field("m_index", &PageManager::m_index)
        .Field("m_LengthOpen", &PageManager::m_LengthOpen)
        .Op("IncrementPage", &PageManager::IncrementPage)
        .Op("DecrementPage", &PageManager::DecrementPage);
}

}  // namespace ozla
