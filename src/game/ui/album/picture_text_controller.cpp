#include "game/ui/album/picture_text_controller.hpp"

#include "engine/core/entity.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/localization/localization_text.hpp"

namespace ozla {

namespace {

// Fills `_label` with `_key` from the group of its own LocalizationText, and points that binding at the key so a
// language change refills it (and its first fill by position does not put the scene's text back).
void Fill(engine::Text* _label, const std::string& _key) {
    if (!_label) return;
    LocalizationText* binding = _label->entity().GetComponent<LocalizationText>();
    const int group = binding ? binding->m_group : 0;
    if (binding) {
        binding->m_Key = _key;
        binding->m_LocalizeOnStart = false;
    }
    if (const LocalizationManager* manager = LocalizationManager::sharedInstance; manager && manager->m_IsReady)
        _label->SetText(manager->GetLocalizedValueByKey(group, _key));
}

}  // namespace

void PictureTextController::ZoomImage(const std::string& _key, const engine::SpriteRef& _image) {
    Fill(m_titleText.get(), "photoalbum_" + _key + "_title");
    Fill(m_bodyText.get(), "photoalbum_" + _key + "_body");
    if (engine::Image* photo = m_photoImage.get()) photo->SetSprite(_image);
    entity().SetActive(true);
}

void PictureTextController::ShowPhotoText(bool _value) {
    if (engine::Entity* panel = m_textPanel.get()) panel->SetActive(_value);
}

void PictureTextController::Close() { entity().SetActive(false); }

bool PictureTextController::IsOpen() const { return entity().activeInHierarchy(); }

}  // namespace ozla
