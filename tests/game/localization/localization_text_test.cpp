/*
 * Checks what the player sees: labels that fill themselves from the manager, follow language
 * changes, and the picker in the options that causes those changes. A label registers with the
 * manager as an observer when it starts, takes its first text by position, and looks up its key at
 * each later notice. The picker passes its choice to the manager, which loads the table, stores
 * the language and notifies the labels. Labels start during a frame, so the tests run one after
 * adding them.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/localization/localization_text.hpp"
#include "game/localization/options_language_controller.hpp"
#include "localization_fixture.hpp"

namespace {

using loc_test::LocalizationFixture;
using ozla::Language;
using ozla::LocalizationManager;
using ozla::LocalizationText;

using LabelTest = LocalizationFixture;

TEST_F(LabelTest, LabelsFillByPositionFirstAndFollowEveryLanguageChangeByKey) {
    WriteAllTables();
    PrepareStore(false, Language::en);
    LocalizationManager* m = AddManager();
    engine::Entity* plain = AddLabel(0, 0, "greeting");
    // With m_LocalizeOnStart off, the label keeps its own text at first but still registers, so
    // the next language change fills it.
    engine::Entity* later = AddLabel(0, 0, "farewell", false);
    engine::Entity* disagree = AddLabel(0, 3, "greeting");  // item says farewell, key says greeting
    engine::Entity* noKey = AddLabel(0, 3, "");
    // The key doesn't exist in group 1, but position 0 does, so the gap stays hidden until the
    // first lookup by key.
    engine::Entity* missing = AddLabel(1, 0, "nothing");
    Frames(1);

    const std::string en = "localization_en", es = "localization_es";
    EXPECT_EQ(LabelText(plain), Value(en, "greeting"));
    EXPECT_EQ(LabelText(later), "made with");
    EXPECT_EQ(LabelText(disagree), Value(en, "farewell"));
    EXPECT_EQ(LabelText(noKey), Value(en, "farewell"));
    EXPECT_EQ(LabelText(missing), Value(en, "title"));

    // From here the key alone decides. "disagree" turns from farewell to greeting, "noKey" becomes
    // empty because an empty key gives an empty text, and "missing" shows its marker.
    m->LoadLocalizedTextFromOptions(Language::es);
    EXPECT_EQ(LabelText(plain), Value(es, "greeting"));
    EXPECT_EQ(LabelText(later), Value(es, "farewell"));
    EXPECT_EQ(LabelText(disagree), Value(es, "greeting"));
    EXPECT_EQ(LabelText(noKey), "");
    EXPECT_EQ(LabelText(missing), "$$1__nothing$$");

    // A new key takes effect at once, without a frame or a language change.
    plain->GetComponent<LocalizationText>()->SetNewKey("dup");
    EXPECT_EQ(LabelText(plain), Value(es, "dup first"));
}

TEST_F(LabelTest, LabelsWaitForATableAndLeaveTheManagerWhenDestroyed) {
    WriteAllTables();
    PrepareStore(false, Language::en);
    LocalizationManager* m = AddManager();
    m->m_loadWithRoutine = true;
    m->m_filePath = "file://" + m_assets.path() + "/localization/";
    // The manager already loaded English directly when it was added, so table and ready flag are
    // taken back by hand to get the state before a first load.
    m->m_localization.reset();  // as before the first table arrives
    m->m_IsReady = false;
    m->LoadLocalizedTextFromOptions(Language::fr);
    engine::Entity* label = AddLabel(0, 0, "greeting");
    engine::Entity* doomed = AddLabel(0, 0, "greeting");
    Frames(1);  // labels start while the table is still on its way, then it arrives
    EXPECT_EQ(LabelText(label), Value("localization_fr", "greeting"));
    // Both labels registered although no table was ready when they started; that is how the
    // arriving table reached them.
    EXPECT_EQ(m->m_observers.size(), 2u);

    engine::Destroy(doomed);
    // Destroy takes effect by the end of this frame, and the label then takes itself off the
    // manager's list.
    Frames(1);
    EXPECT_EQ(m->m_observers.size(), 1u);
    // With direct loading the label changes within the call below, so no further frame is needed.
    m->m_loadWithRoutine = false;
    m->LoadLocalizedTextFromOptions(Language::it);
    EXPECT_EQ(LabelText(label), Value("localization_it", "greeting"));
}

TEST_F(LabelTest, WithoutAManagerALabelKeepsItsText) {
    engine::Entity* label = AddLabel(0, 0, "greeting");
    // Without a manager the label neither fails nor shows a marker; the text it was made with
    // stays, even after a new key is set.
    Frames(2);
    EXPECT_EQ(LabelText(label), "made with");
    label->GetComponent<LocalizationText>()->SetNewKey("farewell");
    EXPECT_EQ(LabelText(label), "made with");
}

TEST_F(LabelTest, TheLanguagePickerWrapsBothWaysAndSwitchesAtEveryStep) {
    WriteAllTables();
    PrepareStore(false, Language::it);
    LocalizationManager* m = AddManager();
    engine::Entity* label = AddLabel(0, 0, "greeting");
    engine::Entity* picker = m_engine->CreateEntity("picker");
    auto* flag = picker->AddComponent<engine::Image>();
    auto* options = picker->AddComponent<ozla::OptionsLanguageController>();
    options->m_flagImage = flag;
    // Entries are added in the order of the enumeration, so a picker index equals the language's
    // number and the region "flag_5" belongs to Italian.
    for (int l = 0; l < ozla::kLanguageCount; ++l)
        options->m_languages.push_back({static_cast<Language>(l), engine::SpriteRef::Parse("flags.json#flag_" + std::to_string(l))});
    Frames(1);
    // On starting, the picker looks for the current language in its list and shows its flag;
    // Italian is the last of six, index 5.
    EXPECT_EQ(options->m_index, 5);
    EXPECT_EQ(flag->sprite().region, "flag_5");

    // A step past the last entry starts over: from 5 to 0.
    options->GoRight();  // Italian -> Catalan
    EXPECT_EQ(options->m_index, 0);
    EXPECT_EQ(flag->sprite().region, "flag_0");
    EXPECT_EQ(m->GetActualLanguage(), Language::ca);
    EXPECT_EQ(LabelText(label), Value("localization_ca", "greeting"));
    EXPECT_EQ(StoredLanguageOnDisk(), static_cast<int>(Language::ca));

    // A step below the first entry goes to the last: from 0 to 5. The next one is an ordinary step
    // to 4, which is German.
    options->GoLeft();  // Catalan -> Italian
    EXPECT_EQ(options->m_index, 5);
    EXPECT_EQ(m->GetActualLanguage(), Language::it);
    options->GoLeft();
    EXPECT_EQ(m->GetActualLanguage(), Language::ge);
    EXPECT_EQ(LabelText(label), Value("localization_de", "greeting"));
}

TEST_F(LabelTest, SceneDataBindsLabelsAndThePickerByTheirFieldNames) {
    WriteAllTables();
    PrepareStore(false, Language::fr);
    // The scene sets fields by their names in the code and languages by their short names, so
    // renaming a field or enumerator also affects scene data. The picker's image refers to its own
    // entity, id 3.
    const char* scene = R"({"entities": [
      {"id": 1, "name": "Manager", "components": [{"type": "LocalizationManager"}]},
      {"id": 2, "name": "Title", "components": [{"type": "Text", "fields": {"m_Text": "made with"}},
        {"type": "LocalizationText", "fields": {"m_group": 1, "m_item": 0, "m_Key": "title", "m_LocalizeOnStart": true}}]},
      {"id": 3, "name": "Picker", "components": [{"type": "Image"},
        {"type": "OptionsLanguageController", "fields": {"m_flagImage": {"entity": 3}, "m_languages": [
          {"m_language": "ca", "m_flagSprite": "flags/ca.png"}, {"m_language": "en", "m_flagSprite": "flags/en.png"},
          {"m_language": "es", "m_flagSprite": "flags/es.png"}, {"m_language": "fr", "m_flagSprite": "flags/fr.png"},
          {"m_language": "ge", "m_flagSprite": "flags/de.png"}, {"m_language": "it", "m_flagSprite": "flags/it.png"}]}}]}]})";
    // Capturing covers loading and the first frame, so an error logged in either makes the test
    // fail and shows the first logged line.
    engine::LogCapture log;
    ASSERT_NE(m_engine->scenes().LoadSceneFromText("Options", scene), nullptr);
    Frames(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().front().second);
    engine::Entity* title = engine::FindEntity("Title");
    engine::Entity* picker = engine::FindEntity("Picker");
    ASSERT_TRUE(title && picker);
    EXPECT_EQ(LabelText(title), Value("localization_fr", "title"));
    auto* options = picker->GetComponent<ozla::OptionsLanguageController>();
    // French is the fourth entry in the scene's list, index 3; one step left is index 2, Spanish.
    EXPECT_EQ(options->m_index, 3);
    EXPECT_EQ(picker->GetComponent<engine::Image>()->sprite().asset, "flags/fr.png");
    options->GoLeft();
    EXPECT_EQ(LabelText(title), Value("localization_es", "title"));
}

}  // namespace
