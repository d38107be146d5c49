/*
 * Runs one photo slot of the album. Awake turns the feather need into a photo id, and Start uses
 * that id and the save data to decide whether the slot is open, record the unlock and set up
 * picture, padlock, name and counters. The decision is made once in Start, so feathers gained
 * later do not open a slot that has already started. LoadPictureText then marks the photo as seen,
 * drops the sparkle and hands the sprite to the zoom view.
 */
#include "game/ui/album/illustration_panel_controller.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/localization/localization_text.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/ui/album/picture_text_controller.hpp"

namespace ozla {

namespace {

// Record id of the photo whose need is 0. A need of 60 to 69 feathers would work out to the same
// id.
constexpr int kCompletionPhotoId = 5;

void SetActive(const engine::Ref<engine::Entity>& _entity, bool _value) {
    if (engine::Entity* e = _entity.get()) e->SetActive(_value);
}

}  // namespace

void IllustrationPanelController::Awake() {
    if (m_totalFeathers == 0) {
        m_id = kCompletionPhotoId;
        return;
    }
    // Integer division: 10 feathers give id 0, 20 give 1, and 25 also gives 1.
    m_id = m_totalFeathers / 10 - 1;
    // A need below ten names no record: the slot stays locked rather than touch a photo that is not its own.
    if (m_id < 0) {
        engine::Log::Error("album: photo '" + m_namePicture + "' needs " + std::to_string(m_totalFeathers) +
                           " feathers, which gives no photo id; it stays locked");
        m_id = -1;
    }
}

void IllustrationPanelController::Start() {
    AutoSaveController& save = AutoSaveController::SharedInstance();
    const int total = save.GetTotalFeathers();
    const bool hasNeed = m_totalFeathers != 0;
    // The id is tested as well as the count, so a slot needing 5 feathers stays locked even with 8
    // collected.
    m_unlocked = m_id >= 0 && (hasNeed ? total >= m_totalFeathers : save.GetGame100x100Complete());

    if (m_unlocked) {
        const Photo* photo = save.GetPhoto(m_id);
        // The unlock is written only while the record still says locked, so later visits to the
        // album do not write it again.
        if (photo && !photo->unblock) save.UpdatePhotoUnblock(m_id, true, true);
        if (photo && save.GetPhotoSeen(m_id)) RemoveSparkle();
        // With a need of 0, the picture, name and padlock keep the state the scene gave them.
        if (hasNeed) {
            SetActive(m_illustrationImage, true);
            SetActive(m_nameText, true);
            SetActive(m_lockImage, false);
            ShowName();
        }
    } else if (hasNeed) {
        SetActive(m_illustrationImage, false);
        SetActive(m_nameText, false);
        SetActive(m_lockImage, true);
    }
    if (hasNeed) {
        if (engine::Text* max = m_maxFeathersText.get()) max->SetText("/" + std::to_string(m_totalFeathers));
        // The count is capped at the need, so 37 feathers for a need of 20 read as 20, not 37.
        if (engine::Text* actual = m_actualFeathersText.get()) actual->SetText(std::to_string(std::min(total, m_totalFeathers)));
    }
}

void IllustrationPanelController::ShowName() {
    engine::Entity* label = m_nameText.get();
    if (!label) return;
    // The label shows the name looked up in its own group, never the key itself.
    LocalizationText* binding = label->GetComponentInChildren<LocalizationText>(true);
    if (!binding) {
        engine::Log::Warning("album: the name label of photo '" + m_namePicture + "' has no LocalizationText; it keeps its text");
        return;
    }
    binding->m_Key = "photoalbum_" + m_namePicture + "_name";
    binding->m_LocalizeOnStart = false;
    binding->LocalizeText(true);
}

void IllustrationPanelController::LoadPictureText() {
    engine::Entity* thumbnail = m_illustrationImage.get();
    PictureTextController* zoom = m_pictureTextPanel.get();
    // The thumbnail's own active flag is checked too, because Start does not switch it for the
    // completion photo.
    if (!m_unlocked || !thumbnail || !thumbnail->activeSelf() || !zoom || zoom->IsOpen()) return;
    AutoSaveController& save = AutoSaveController::SharedInstance();
    if (!save.GetPhotoSeen(m_id)) {
        save.UpdatePhotoSeen(m_id, true, true);
        RemoveSparkle();
    }
    const engine::Image* image = thumbnail->GetComponent<engine::Image>();
    // A thumbnail without an Image still opens the zoom, with an empty sprite.
    zoom->ZoomImage(m_namePicture, image ? image->sprite() : engine::SpriteRef{});
    if (SoundManager::SharedInstance) SoundManager::SharedInstance->PlaySound("ViewPhoto", true);
}

void IllustrationPanelController::ActiveSelector(bool _value) { SetActive(m_Selector, _value); }

void IllustrationPanelController::RemoveSparkle() {
    // The whole entity goes, including whatever else it carries besides the particle system.
    if (engine::ParticleSystem* sparkle = m_particle.get()) engine::Destroy(&sparkle->entity());
}

}  // namespace ozla
