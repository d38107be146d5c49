/*
 * Describes the localization types to the engine's type registry, pairing string names with the
 * C++ fields and methods they stand for. The strings are separate from the C++ names, so renaming
 * a member does not change what the registry calls it.
 */
#include "game/localization/localization_types.hpp"

#include "engine/core/registry.hpp"
#include "engine/ui/image.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/localization/localization_text.hpp"
#include "game/localization/options_language_controller.hpp"

namespace ozla {

void RegisterLocalizationTypes() {
    auto& r = engine::TypeRegistry::Get();
    // The numbers are written out by hand and must match the values of Language; reordering the
    // enumeration means changing them here as well. German is registered as "ge", unlike its "de"
    // code and file stem.
    r.AddEnum<Language>({{"ca", 0}, {"en", 1}, {"es", 2}, {"fr", 3}, {"ge", 4}, {"it", 5}});
    // Added only when it is not there yet, so this function can run before or after other code
    // that registers Observer. It comes ahead of LocalizationText, which names it as its base.
    if (!r.Find(typeid(Observer))) r.AddComponent<Observer>("Observer").Op("OnNotify", &Observer::OnNotify);

    // The table, the folder path, the observer list and the routine switch are left out, so they
    // cannot be reached by name through this entry. LoadLocalizedTextFromOptions is overloaded,
    // and the cast picks the int version, which forwards to the Language one.
    r.AddComponent<LocalizationManager>("LocalizationManager")
        .Field("m_IsReady", &LocalizationManager::m_IsReady)
        .Field("m_fileExtension", &LocalizationManager::m_fileExtension)
        .Field("m_ActualIdioma", &LocalizationManager::m_ActualIdioma)
        .Field("m_file", &LocalizationManager::m_file)
        .Field("m_defaultLanguage", &LocalizationManager::m_defaultLanguage)
        .Op("LoadLocalizedTextFromSystem", &LocalizationManager::LoadLocalizedTextFromSystem)
        .Op("LoadLocalizedTextFromOptions", static_cast<void (LocalizationManager::*)(int)>(&LocalizationManager::LoadLocalizedTextFromOptions))
        .Op("NotifyObservers", &LocalizationManager::NotifyObservers)
        .Op("LoadFile", &LocalizationManager::LoadFile);

    // The private enumeration and the warning flag stay unregistered.
    r.AddComponent<LocalizationText>("LocalizationText")
        .Base<Observer>()
        .Field("m_LocalizeOnStart", &LocalizationText::m_LocalizeOnStart)
        .Field("m_Key", &LocalizationText::m_Key)
        .Field("m_group", &LocalizationText::m_group)
        .Field("m_item", &LocalizationText::m_item)
        .Field("groupEnum", &LocalizationText::groupEnum)
        .Field("itemEnum", &LocalizationText::itemEnum)
        .Op("LocalizeText", &LocalizationText::LocalizeText)
        .Op("SetNewKey", &LocalizationText::SetNewKey)
        .Op("OnNotify", &LocalizationText::OnNotify);

    r.AddStruct<LanguageFlag>("LanguageFlag")
        .Field("m_language", &LanguageFlag::m_language)
        .Field("m_flagSprite", &LanguageFlag::m_flagSprite);
    r.AddComponent<OptionsLanguageController>("OptionsLanguageController")
        .Field("m_languages", &OptionsLanguageController::m_languages)
        .Field("m_flagImage", &OptionsLanguageController::m_flagImage)
        .Field("m_index", &OptionsLanguageController::m_index)
        .Op("GoRight", &OptionsLanguageController::GoRight)
        .Op("GoLeft", &OptionsLanguageController::GoLeft);
}

}  // namespace ozla
