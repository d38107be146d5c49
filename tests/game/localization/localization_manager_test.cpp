/*
 * Drives a LocalizationManager over tables on disk and the shared progress store, and checks
 * lookups, the choice of language, failed loads, notifications and loading by routine. A typical
 * test writes tables, prepares the store, sets the device language, adds the manager and compares
 * lookups with Value, whose text names the table in use. What is set before AddManager shapes the
 * first load; later changes go through LoadLocalizedTextFromOptions. The manager is shared through
 * a static pointer, so a new one takes that place only after the old one is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"
#include "engine/platform/screen.hpp"
#include "game/localization/language_files.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "localization_fixture.hpp"

namespace {

using loc_test::LocalizationFixture;
using loc_test::RecordingObserver;
using ozla::Language;
using ozla::LocalizationManager;

using ManagerTest = LocalizationFixture;

TEST_F(ManagerTest, LooksUpByPositionAndByKeyWithMarkersForGaps) {
    WriteAllTables();
    PrepareStore(false, Language::en);
    LocalizationManager* m = AddManager();
    ASSERT_TRUE(m->GetReady());
    const std::string en = "localization_en";

    // A case with item -1 goes to the lookup by key, any other to the lookup by position. For that
    // reason the lookup by position is tried with a negative group but not with a negative item.
    struct Case {
        int group;
        int item;  // -1: look up by key
        std::string key;
        std::string expected;
    };
    // A marker repeats what was asked for, so a gap can be traced from the screen: group 0, item
    // 4, key "Title" gives "$$0_4_Title$$". A lookup by key has no item number and leaves that
    // place empty, hence the two underscores in "$$0__Greeting$$". Lookups by position ignore the
    // key unless they miss, as the "ignored" case shows.
    const Case cases[] = {
        {0, 0, "ignored", Value(en, "greeting")},
        {0, 3, "", Value(en, "farewell")},
        {1, 0, "title", Value(en, "title")},
        {0, 4, "Title", "$$0_4_Title$$"},  // past the end of a group
        {3, 12, "Title", "$$3_12_Title$$"},
        {-1, 0, "k", "$$-1_0_k$$"},
        {0, -1, "greeting", Value(en, "greeting")},
        {0, -1, "dup", Value(en, "dup first")},  // the first of two equal keys wins
        {0, -1, "", ""},                         // an empty key is no gap
        {0, -1, "Greeting", "$$0__Greeting$$"},  // exact, case-sensitive
        {0, -1, "greeting ", "$$0__greeting $$"},
        {1, -1, "greeting", "$$1__greeting$$"},  // keys belong to their group
        {3, -1, "Title", "$$3__Title$$"},
    };
    for (const Case& c : cases) {
        // The same condition as in the table's note: 0 and above is a position, -1 means the key
        // decides.
        const std::string got = c.item >= 0 ? m->GetLocalizedValue(c.group, c.item, c.key) : m->GetLocalizedValueByKey(c.group, c.key);
        EXPECT_EQ(got, c.expected) << "group " << c.group << " item " << c.item << " key '" << c.key << "'";
    }
}

// The asset folder holds no table here, so both the stored French and the English fallback fail.
// Lookups must still answer, with the same markers as for a gap in a loaded table and with an
// empty text for an empty key.
TEST_F(ManagerTest, WithoutAnyTableItIsNotReadyAndAnswersMarkers) {
    PrepareStore(false, Language::fr);
    // Capturing starts before the manager is added, since the failed loads are logged during
    // AddComponent.
    engine::LogCapture log;
    LocalizationManager* m = AddManager();
    EXPECT_FALSE(m->GetReady());
    EXPECT_EQ(m->GetLocalizedValue(0, 1, "x"), "$$0_1_x$$");
    EXPECT_EQ(m->GetLocalizedValueByKey(0, "x"), "$$0__x$$");
    EXPECT_EQ(m->GetLocalizedValueByKey(0, ""), "");
    EXPECT_TRUE(log.Contains("localization_fr.json"));
    EXPECT_TRUE(log.Contains("localization_en.json"));  // the English fallback was tried too
}

TEST(LanguageFiles, DeviceCodesPickTheirTableAndEverythingElseIsEnglish) {
    // Only the language part counts, in either case and with "_" or "-" before the region: "DE_at"
    // gives German and "es-MX" Spanish. It has to match as a whole, so "cat" is not taken for "ca"
    // and ends up as English.
    const std::pair<const char*, Language> cases[] = {
        {"ca", Language::ca}, {"fr", Language::fr}, {"de", Language::ge}, {"it", Language::it}, {"es", Language::es},
        {"en", Language::en}, {"pt", Language::en}, {"ja", Language::en}, {"", Language::en},  {"DE_at", Language::ge},
        {"es-MX", Language::es}, {"c", Language::en}, {"cat", Language::en},
    };
    for (const auto& [code, language] : cases) EXPECT_EQ(ozla::LanguageFromDeviceCode(code), language) << code;
    // The enumerator is spelled "ge" while the file uses "de", so a file name can't be built from
    // the enumerator's spelling.
    EXPECT_STREQ(ozla::LanguageFileStem(Language::ge), "localization_de");
    // Values on either side of the enumeration get the English stem, so a bad number still leads
    // to a table name.
    EXPECT_STREQ(ozla::LanguageFileStem(static_cast<Language>(9)), "localization_en");
    EXPECT_STREQ(ozla::LanguageFileStem(static_cast<Language>(-1)), "localization_en");
}

TEST_F(ManagerTest, FirstRunTakesTheDeviceLanguageStoresItAndLoadsItsTable) {
    struct Case {
        const char* device;
        Language language;
        const char* stem;
    };
    const Case cases[] = {
        {"pt", Language::en, "localization_en"},
        {"de", Language::ge, "localization_de"},
        {"ca", Language::ca, "localization_ca"},
        {"it", Language::it, "localization_it"},
    };
    WriteAllTables();
    // All passes share one engine and one store. PrepareStore(true) makes each pass a first run
    // again; without it the language stored by the previous pass would be loaded and the device
    // code ignored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        PrepareStore(true);
        engine::Application::SetSystemLanguage(c.device);
        engine::Entity* holder = m_engine->CreateEntity("holder");
        auto* m = holder->AddComponent<LocalizationManager>();
        EXPECT_EQ(m->GetActualLanguage(), c.language);
        EXPECT_EQ(m->m_ActualIdioma, c.stem);
        // The full path is the asset folder, "/localization/", the stem and ".json", so for "pt"
        // it ends in "localization_en.json".
        EXPECT_EQ(m->m_file, m_assets.path() + "/localization/" + c.stem + ".json");
        EXPECT_EQ(m->GetLocalizedValue(0, 0, ""), Value(c.stem, "greeting"));
        // Asked twice on purpose: the store's value in memory here, then the saved file, so a
        // choice that was set but not written would be noticed.
        EXPECT_EQ(ozla::AutoSaveController::SharedInstance().GetLanguage(), c.language);
        EXPECT_EQ(StoredLanguageOnDisk(), static_cast<int>(c.language));
        // Removed at once rather than at the end of a frame, so the shared pointer is null before
        // the next pass. Otherwise the next manager would count as a second one and remove itself.
        engine::DestroyImmediate(holder);
        EXPECT_EQ(LocalizationManager::sharedInstance, nullptr);
    }
}

TEST_F(ManagerTest, LaterRunsLoadTheStoredLanguageAndOptionsSwitchAndStore) {
    WriteAllTables();
    PrepareStore(false, Language::es);
    engine::Application::SetSystemLanguage("de");  // ignored after the first run
    LocalizationManager* m = AddManager();
    EXPECT_EQ(m->GetActualLanguage(), Language::es);
    EXPECT_EQ(m->GetLocalizedValueByKey(1, "title"), Value("localization_es", "title"));

    // Choosing from the options does three things in this one call: it loads the table, changes
    // the reported language and writes the choice to disk. No frame is needed while
    // m_loadWithRoutine is off.
    m->LoadLocalizedTextFromOptions(Language::ge);
    EXPECT_EQ(m->m_ActualIdioma, "localization_de");
    EXPECT_EQ(m->GetLocalizedValueByKey(1, "title"), Value("localization_de", "title"));
    EXPECT_EQ(StoredLanguageOnDisk(), static_cast<int>(Language::ge));

    // A value outside the enumeration shows English; the store refuses to save it.
    m->LoadLocalizedTextFromOptions(static_cast<Language>(7));
    EXPECT_EQ(m->GetActualLanguage(), Language::en);
    EXPECT_EQ(m->GetLocalizedValueByKey(1, "title"), Value("localization_en", "title"));
    // The file still holds German from the previous choice, so what is shown (English) and what is
    // saved differ after a value such as 7.
    EXPECT_EQ(StoredLanguageOnDisk(), static_cast<int>(Language::ge));
}

TEST_F(ManagerTest, ALanguageAskedForOnTheCommandLineWinsOverTheSavedOneForThisRunOnly) {
    WriteAllTables();
    PrepareStore(false, Language::es);
    // The override is static and read while the manager is being added, so it has to be set before
    // that. It is cleared right afterwards because it would otherwise reach the managers of later
    // tests.
    LocalizationManager::SetLanguageOverride(Language::ge);
    LocalizationManager* m = AddManager();
    LocalizationManager::SetLanguageOverride(std::nullopt);
    EXPECT_EQ(m->GetActualLanguage(), Language::ge);
    EXPECT_EQ(m->GetLocalizedValueByKey(1, "title"), Value("localization_de", "title"));
    EXPECT_EQ(StoredLanguageOnDisk(), static_cast<int>(Language::es)) << "the player's own choice stays saved";
}

// A new table replaces the old one only after it has loaded completely. When loading fails, the
// language, the stem and the texts all stay as they were and observers hear nothing, because
// nothing on screen has to change.
TEST_F(ManagerTest, ABrokenTableNeverCostsTheTableInUse) {
    WriteAllTables();
    WriteTableText("localization_fr", R"({"data": [{"name": "texts", "items": [)");  // cut short
    PrepareStore(false, Language::it);
    LocalizationManager* m = AddManager();
    // The watcher joins after the first Italian load, so its count starts at 0 and covers only the
    // changes made below.
    RecordingObserver* watcher = m_engine->CreateEntity("watcher")->AddComponent<RecordingObserver>();
    m->AddObserver(watcher);

    engine::LogCapture log;
    m->LoadLocalizedTextFromOptions(Language::fr);
    EXPECT_TRUE(log.Contains("localization_fr.json"));
    EXPECT_TRUE(m->GetReady());
    EXPECT_EQ(m->GetActualLanguage(), Language::it);  // the manager says what is on screen
    EXPECT_EQ(m->m_ActualIdioma, "localization_it");
    EXPECT_EQ(m->GetLocalizedValue(0, 0, ""), Value("localization_it", "greeting"));
    EXPECT_EQ(watcher->count, 0);

    // A file that is missing altogether behaves the same.
    engine::FileSystem::DeleteFile(m_assets.File("localization/localization_ca.json"));
    m->LoadLocalizedTextFromOptions(Language::ca);
    EXPECT_EQ(m->GetLocalizedValue(0, 0, ""), Value("localization_it", "greeting"));
    EXPECT_EQ(watcher->count, 0);

    m->LoadLocalizedTextFromOptions(Language::es);
    EXPECT_EQ(m->GetLocalizedValue(0, 0, ""), Value("localization_es", "greeting"));
    // One notice in total: the failed French and Catalan loads added none, the Spanish one added
    // the first.
    EXPECT_EQ(watcher->count, 1);
}

// On the first load there is no earlier table to keep, so a broken German file leads to English.
// The reported language follows the table really in use, while the saved one follows the device.
TEST_F(ManagerTest, ABrokenTableOnFirstLoadFallsBackToEnglish) {
    WriteAllTables();
    WriteTableText("localization_de", "not json at all");
    PrepareStore(true);
    engine::Application::SetSystemLanguage("de");
    LocalizationManager* m = AddManager();
    EXPECT_TRUE(m->GetReady());
    EXPECT_EQ(m->GetActualLanguage(), Language::en);
    EXPECT_EQ(m->GetLocalizedValue(0, 3, ""), Value("localization_en", "farewell"));
    EXPECT_EQ(StoredLanguageOnDisk(), static_cast<int>(Language::ge));  // the choice stays; the next start tries it again
}

TEST_F(ManagerTest, NotifiesLiveObserversOnceEachInRegistrationOrder) {
    WriteAllTables();
    PrepareStore(false, Language::en);
    LocalizationManager* m = AddManager();
    // The observers share this journal, so it records the order across them, which separate counts
    // could not show.
    std::vector<std::string> journal;
    std::vector<RecordingObserver*> observers;
    for (const char* name : {"a", "b", "c"}) {
        auto* o = m_engine->CreateEntity(name)->AddComponent<RecordingObserver>();
        o->name = name;
        o->journal = &journal;
        m->AddObserver(o);
        observers.push_back(o);
    }
    m->AddObserver(observers[0]);  // registering twice changes nothing
    m->AddObserver(nullptr);
    // "b" is destroyed while still registered and no frame runs before the change, so the manager
    // itself has to skip observers that are gone.
    engine::Destroy(&observers[1]->entity());
    m->LoadLocalizedTextFromOptions(Language::fr);
    // "a" appears once although it was added twice, the null observer did no harm, and "b" is
    // missing.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "c"}));
    m->RemoveObserver(observers[0]);
    m->NotifyObservers();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "c", "c"}));
    // Only "c" is left: "a" was removed by the call above, and the entry of the destroyed "b" was
    // dropped along the way.
    EXPECT_EQ(m->m_observers.size(), 1u);
}

TEST_F(ManagerTest, ASecondManagerRemovesItselfAndTheFirstStaysShared) {
    WriteAllTables();
    PrepareStore(false, Language::en);
    LocalizationManager* first = AddManager();
    engine::Entity* second = m_engine->CreateEntity("second");
    // The Ref turns false once its entity is destroyed; the raw pointer would dangle and could not
    // be tested.
    const engine::Ref<engine::Entity> secondRef(second);
    second->AddComponent<LocalizationManager>();
    // The second manager's entity is gone after one frame, so the frame has to run before the
    // checks.
    Frames(1);
    EXPECT_EQ(LocalizationManager::sharedInstance, first);
    EXPECT_FALSE(secondRef);
}

TEST_F(ManagerTest, TheRoutineLoaderDeliversTablesFromUrlsOnALaterFrame) {
    WriteAllTables();
    PrepareStore(false, Language::en);
    LocalizationManager* m = AddManager();
    RecordingObserver* watcher = m_engine->CreateEntity("watcher")->AddComponent<RecordingObserver>();
    m->AddObserver(watcher);
    // Switched on only after AddManager, so the first English table was loaded directly and is
    // there to answer while later ones are on their way.
    m->m_loadWithRoutine = true;

    // The packaged-assets form and a file URL both reach the asset folder.
    for (const std::string& base : {std::string("jar:file:///data/app/ozla.apk!assets/localization/"),
                                    "file://" + m_assets.path() + "/localization/"}) {
        SCOPED_TRACE(base);
        m->m_filePath = base;
        // The watcher's count carries over from the first address to the second, so each pass
        // compares with its own starting value.
        const int before = watcher->count;
        m->LoadLocalizedTextFromOptions(Language::es);
        EXPECT_EQ(watcher->count, before);  // still on its way; the old table answers meanwhile
        EXPECT_TRUE(m->GetReady());
        Frames(1);
        EXPECT_EQ(watcher->count, before + 1);
        EXPECT_EQ(m->GetLocalizedValue(0, 0, ""), Value("localization_es", "greeting"));

        // Two changes in one frame: the one that finishes last sets the table.
        m->LoadLocalizedTextFromOptions(Language::fr);
        m->LoadLocalizedTextFromOptions(Language::it);
        Frames(1);
        EXPECT_EQ(m->GetLocalizedValue(0, 0, ""), Value("localization_it", "greeting"));
        EXPECT_EQ(m->GetActualLanguage(), Language::it);
        // Back to English, so that the Spanish check of the next pass can't succeed on old texts
        // and the failing address below has a known table to keep.
        m->LoadLocalizedTextFromOptions(Language::en);
        Frames(1);
    }

    // An address no loader serves keeps the table in use.
    m->m_filePath = "https://example.invalid/";
    engine::LogCapture log;
    m->LoadLocalizedTextFromOptions(Language::ca);
    // The refusal is awaited for a frame like a successful load, so the log and the lookup are
    // checked only after it.
    Frames(1);
    EXPECT_TRUE(log.Contains("no loader"));
    EXPECT_EQ(m->GetLocalizedValue(0, 0, ""), Value("localization_en", "greeting"));
}

}  // namespace
