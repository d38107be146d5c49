/*
 * Builds the surroundings a localization test runs in: SetUp starts a headless engine over two
 * temporary folders, the table helpers write JSON into the asset folder, and PrepareStore puts the
 * shared progress store into a chosen state. Tables and store have to be ready before AddManager,
 * because a manager loads its table while it is being added. The store and the system language are
 * shared beyond one test, so TearDown resets both for the next.
 */
#include "localization_fixture.hpp"

#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_types.hpp"
#include "game/localization/language_files.hpp"
#include "game/localization/localization_text.hpp"
#include "game/localization/localization_types.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/save_document.hpp"

namespace loc_test {

void LocalizationFixture::SetUp() {
    engine::RegisterUiTypes();
    ozla::RegisterLocalizationTypes();
    engine::EngineConfig config;
    config.assetPath = m_assets.path();
    config.dataPath = m_data.path();
    config.lockstep = true;
    config.headless = true;
    m_engine = std::make_unique<engine::Engine>(config);
    engine::FileSystem::CreateDirectories(m_assets.File("localization"));
    // Pins the device language, so a first run picks English on any machine unless the test sets
    // another code.
    engine::Application::SetSystemLanguage("en");
}

void LocalizationFixture::TearDown() {
    // The engine is destroyed while both temporary folders still exist, as they are members that
    // outlive TearDown.
    m_engine.reset();
    ozla::AutoSaveController::SharedInstance().SetDataFolder({});
    engine::Application::SetSystemLanguage("en");
}

std::string LocalizationFixture::Value(const std::string& _stem, const std::string& _key) { return _key + " from " + _stem; }

void LocalizationFixture::WriteAllTables() {
    for (int l = 0; l < ozla::kLanguageCount; ++l) {
        const std::string stem = ozla::LanguageFileStem(static_cast<ozla::Language>(l));
        ozla::Localization table;
        table.data.emplace_back("texts");
        // This reference serves the first group only; adding "titles" to the same container below
        // may move the groups and leave it dangling.
        auto& items = table.data.back().items;
        items.emplace_back("greeting", Value(stem, "greeting"));
        // Positions 1 and 2 share the key "dup" but differ in value, which shows whether a lookup
        // by key takes the first or the second.
        items.emplace_back("dup", Value(stem, "dup first"));
        items.emplace_back("dup", Value(stem, "dup second"));
        items.emplace_back("farewell", Value(stem, "farewell"));
        table.data.emplace_back("titles");
        table.data.back().items.emplace_back("title", Value(stem, "title"));
        WriteTableText(stem, ozla::WriteLocalization(table));
    }
}

// A failed assertion leaves only this helper; the calling test runs on with the failure recorded.
void LocalizationFixture::WriteTableText(const std::string& _stem, const std::string& _text) {
    ASSERT_TRUE(engine::FileSystem::WriteFile(m_assets.File("localization/" + _stem + ".json"), _text));
}

void LocalizationFixture::PrepareStore(bool _firstRun, ozla::Language _stored) {
    ozla::AutoSaveController& store = ozla::AutoSaveController::SharedInstance();
    store.SetDataFolder(m_data.path());
    ASSERT_TRUE(store.RemoveActualInfo({}));  // a fresh record, written
    if (!_firstRun) {
        ASSERT_TRUE(store.UpdateLanguageInfo(_stored, true));
        ASSERT_TRUE(store.LoadInfo({}));  // read back: a loaded save
        ASSERT_TRUE(store.isLoaded());
    }
    // Set last, so the flag has the requested value whatever the steps above left in it.
    store.SetIsFirstTime(_firstRun);
}

// Decodes the file instead of asking the store, so a test can tell a saved language from one held
// only in memory.
int LocalizationFixture::StoredLanguageOnDisk() const {
    auto text = engine::FileSystem::ReadFile(m_data.File(".OZLA/autosave.json"));
    if (!text) return -1;
    auto record = ozla::SaveDocument::Decode(*text, true);
    return record ? record->language : -1;
}

ozla::LocalizationManager* LocalizationFixture::AddManager() {
    engine::Entity* e = m_engine->CreateEntity("LocalizationManager");
    return e->AddComponent<ozla::LocalizationManager>();
}

engine::Entity* LocalizationFixture::AddLabel(int _group, int _item, const std::string& _key, bool _localizeOnStart,
                                              const std::string& _madeWith) {
    engine::Entity* e = m_engine->CreateEntity("label " + _key);
    e->AddComponent<engine::Text>()->SetText(_madeWith);
    auto* loc = e->AddComponent<ozla::LocalizationText>();
    // The binding is filled in before any frame runs, so it is complete when the label starts.
    loc->m_group = _group;
    loc->m_item = _item;
    loc->m_Key = _key;
    loc->m_LocalizeOnStart = _localizeOnStart;
    return e;
}

std::string LocalizationFixture::LabelText(const engine::Entity* _label) {
    // A null entity and one without a Text both give the placeholder, so a comparison fails
    // readably instead of crashing.
    const auto* text = _label ? _label->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : std::string("<no label>");
}

}  // namespace loc_test
