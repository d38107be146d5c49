/*
 * Tests the store that keeps the player's progress and options, from a first record through
 * updates, a changed catalogue, failed writes and a reset, and then the reading of PlayerStats
 * from a dictionary. StoreTest loads a small catalogue and then installs a writer that counts, so
 * `writes` covers only what a test itself causes. The last argument of the Update calls decides
 * whether the file is written at once; with false the change stays in memory until a later write.
 * Results are compared in memory, in the decoded file, or through NextRun, which opens the same
 * folder with a second store.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/progress/player_stats.hpp"
#include "game/progress/save_document.hpp"
#include "progress_test_support.hpp"

namespace {

using ozla::Language;
using ozla::WorldType;
using progress_test::Catalogue;
using progress_test::SmallCatalogue;

// A loaded store whose writes are counted; `failWrites` makes them fail.
struct StoreTest : ::testing::Test {
    progress_test::Store s;
    int writes = 0;
    bool failWrites = false;

    void SetUp() override {
        // Loading comes before the writer is replaced: the first record is on disk by then, and
        // its write is not counted.
        ASSERT_TRUE(s.store.LoadInfo(SmallCatalogue()));
        // An attempt is counted even when it is made to fail. With failWrites set, nothing reaches
        // the disk and the previous file stays as it was.
        s.store.SetFileWriterForTesting([this](const std::string& _path, const std::string& _bytes) {
            ++writes;
            return !failWrites && engine::FileSystem::WriteFileAtomic(_path, _bytes);
        });
    }
    // The decoded result is used without a check, so a readable save file must exist when this is
    // called.
    ozla::GameManager OnDisk() const { return *ozla::SaveDocument::Decode(s.FileText(), true); }
};

TEST(AutoSaveFirstRun, WritesAFreshEncipheredRecordInTheEnginesDataFolder) {
    ozla_test::TempDir dir;
    engine::EngineConfig config;
    config.dataPath = dir.path();
    config.lockstep = true;
    config.headless = true;
    // The engine has to exist before the store is created, since the store is given no path and
    // takes its folder from the engine's configuration.
    engine::Engine engine(config);
    ozla::AutoSaveController store;
    EXPECT_EQ(store.GetJSONFilePath(), dir.path() + "/.OZLA/autosave.json");
    // Loading succeeds although there was no file, because a new record is created and written.
    // isLoaded then stays false to show that nothing was read, while IsFirstTime is true.
    ASSERT_TRUE(store.LoadInfo(SmallCatalogue()));
    EXPECT_TRUE(store.IsFirstTime());
    EXPECT_FALSE(store.isLoaded());

    const std::string text = engine::FileSystem::ReadFile(dir.path() + "/.OZLA/autosave.json").value_or("");
    // The file must be plain Base64 text: finding no character outside that alphabet gives npos.
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), std::string::npos);
    auto doc = nlohmann::json::parse(*ozla::EncryptionHelper::Decrypt(text));
    EXPECT_EQ(doc["control_type"], 3);
    EXPECT_EQ(doc["music_volume"], 1.0);
    // This compares doubles. A float 0.7 simply widened would be about 0.69999999 and would not
    // match, so the file must hold 0.7 itself.
    EXPECT_EQ(doc["sound_volume"], 0.7);
    EXPECT_EQ(doc["language"], 0);
    EXPECT_EQ(doc["m_photos"], nlohmann::json::array());
    ASSERT_EQ(doc["m_worlds"].size(), 3u);
    // Types and stage counts are listed in catalogue order: the tutorial has 2 stages, the history
    // world 3 and the extra world 5.
    const int types[] = {0, 1, 2};
    const std::size_t stages[] = {2, 3, 5};
    for (std::size_t w = 0; w < 3; ++w) {
        EXPECT_EQ(doc["m_worlds"][w]["id"], w);
        EXPECT_EQ(doc["m_worlds"][w]["world_type"], types[w]);
        ASSERT_EQ(doc["m_worlds"][w]["m_stages"].size(), stages[w]);
        // Whole objects are compared, so a missing or an additional key in a stage fails as well
        // as a wrong value.
        for (std::size_t i = 0; i < stages[w]; ++i)
            EXPECT_EQ(doc["m_worlds"][w]["m_stages"][i], nlohmann::json({{"id", i}, {"unlock", false}, {"passed", false}, {"collectable", false}}));
    }
}

TEST_F(StoreTest, ProgressSurvivesTheNextRun) {
    ASSERT_TRUE(s.store.UpdateStageUnlockInfo(1, 1, true, false));
    ASSERT_TRUE(s.store.UpdateStagePassedInfo(1, 0, true, false));
    ASSERT_TRUE(s.store.UpdateStageCollectableInfo(1, 0, true, false));
    ASSERT_TRUE(s.store.UpdateLanguageInfo(Language::fr, false));
    ASSERT_TRUE(s.store.UpdateMusicVolumeInfo(0.25f, false));
    s.store.SetControlType(1);
    // Photo 1 has to be created by GetPhoto first, because UpdatePhotoUnblock refuses an id that
    // has no entry yet.
    ASSERT_NE(s.store.GetPhoto(1), nullptr);
    ASSERT_TRUE(s.store.UpdatePhotoUnblock(1, true, false));
    // Only this call asks for a write, and it saves the whole record, so all the changes above
    // reach the disk in a single write.
    ASSERT_TRUE(s.store.UpdateCompleteHistory(true, true));
    EXPECT_EQ(writes, 1);

    auto next = s.NextRun();
    EXPECT_TRUE(next.LoadInfo(SmallCatalogue()));
    EXPECT_TRUE(next.isLoaded());
    EXPECT_FALSE(next.IsFirstTime());
    EXPECT_EQ(next.gameManager(), s.store.gameManager());
    EXPECT_EQ(next.GetLanguage(), Language::fr);
    EXPECT_EQ(next.GetControlType(), 1);
    // The mark comes from the unlock of stage 1 in world 1 at the top; passing stage 0 afterwards
    // did not move it.
    EXPECT_EQ(next.GetLastWorld(), 1);
    EXPECT_EQ(next.GetLastStage(), 1);
}

TEST_F(StoreTest, CatalogueThatGrewGainsLockedStagesAndWorldsAndIsRewritten) {
    // The change is written at once because the next store reads the file and knows nothing of
    // this one's memory.
    ASSERT_TRUE(s.store.UpdateStagePassedInfo(1, 2, true, true));
    // World 1 grows from 3 to 5 stages and a fourth world is added. The stage passed above must
    // survive, while stages 3 and 4 arrive locked.
    auto grown = Catalogue({{WorldType::Tutorial, 2}, {WorldType::History, 5}, {WorldType::DeruzeBox, 5}, {WorldType::DeruzeBox, 10}});
    auto next = s.NextRun();
    ASSERT_TRUE(next.LoadInfo(grown));
    ASSERT_EQ(next.gameManager().m_worlds.size(), 4u);
    EXPECT_TRUE(next.GetStagePassedInfo(1, 2));
    ASSERT_EQ(next.GetStagesFromWorld(1)->size(), 5u);
    EXPECT_EQ(next.GetStageById(1, 4)->id, 4);
    EXPECT_FALSE(next.GetStageUnlockInfo(1, 4));
    EXPECT_EQ(next.GetWorld(3)->world_type, 2);
    EXPECT_EQ(next.GetStagesFromWorld(3)->size(), 10u);
    // No update was made after loading, so a file that matches the larger record shows that
    // LoadInfo wrote the merged result itself.
    EXPECT_EQ(OnDisk(), next.gameManager());

    // A catalogue that shrank keeps the saved stages and worlds.
    auto third = s.NextRun();
    ASSERT_TRUE(third.LoadInfo(SmallCatalogue()));
    EXPECT_EQ(third.gameManager().m_worlds.size(), 4u);
    EXPECT_EQ(third.GetStagesFromWorld(1)->size(), 5u);
}

TEST_F(StoreTest, FeatherIsCountedOnceByItsKindOfWorld) {
    EXPECT_TRUE(s.store.UpdateStageCollectableInfo(1, 0, true, true));
    EXPECT_EQ(writes, 1);
    // The same feather a second time answers false and writes nothing, even though a write was
    // asked for.
    EXPECT_FALSE(s.store.UpdateStageCollectableInfo(1, 0, true, true));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(s.store.GetTotalFeathers(), 1);

    EXPECT_TRUE(s.store.UpdateStageCollectableInfo(0, 1, true, false));  // tutorial
    EXPECT_TRUE(s.store.UpdateStageCollectableInfo(2, 3, true, false));  // extra stage
    EXPECT_FALSE(s.store.UpdateStageCollectableInfo(2, 3, true, false));
    // Only the history world adds to this total. The tutorial and the extra world share the other
    // one, which comes to 2 because the repeated call is not counted.
    EXPECT_EQ(s.store.GetTotalFeathers(), 1);
    EXPECT_EQ(s.store.GetTotalFeathersDeruzeBox(), 2);

    // Recording "no feather" counts nothing and leaves the feather collectable later.
    EXPECT_TRUE(s.store.UpdateStageCollectableInfo(1, 1, false, false));
    EXPECT_EQ(s.store.GetTotalFeathers(), 1);
    EXPECT_TRUE(s.store.UpdateStageCollectableInfo(1, 1, true, false));
    EXPECT_EQ(s.store.GetTotalFeathers(), 2);
    EXPECT_EQ(writes, 1);
}

TEST_F(StoreTest, UnlockMovesTheLastUnlockedMarkOnlyTheFirstTime) {
    // The mark goes to world 1, stage 2, and then to world 0, stage 0. Repeating the first unlock
    // still succeeds but must not pull the mark back.
    ASSERT_TRUE(s.store.UpdateStageUnlockInfo(1, 2, true, false));
    ASSERT_TRUE(s.store.UpdateStageUnlockInfo(0, 0, true, false));
    EXPECT_EQ(s.store.GetLastWorld(), 0);
    ASSERT_TRUE(s.store.UpdateStageUnlockInfo(1, 2, true, false));
    EXPECT_EQ(s.store.GetLastWorld(), 0);
    EXPECT_EQ(s.store.GetLastStage(), 0);
    EXPECT_TRUE(s.store.GetStageUnlockInfo(1, 2));
    // A stage a screen opens by itself leaves the mark alone.
    ASSERT_TRUE(s.store.UnlockStageKeepingMark(2, 1, false));
    EXPECT_TRUE(s.store.GetStageUnlockInfo(2, 1));
    EXPECT_EQ(s.store.GetLastWorld(), 0);
    EXPECT_EQ(s.store.GetLastStage(), 0);
}

TEST_F(StoreTest, IndicesOutsideTheRecordAnswerFalseAndChangeNothing) {
    // This is a copy and not a reference, so the comparison at the end can reveal a change made by
    // a refused call.
    const ozla::GameManager before = s.store.gameManager();
    // With stage counts of 2, 3 and 5, the pairs cover a negative world and stage, the first world
    // past the end, the first stage past the end of worlds 0 and 2, and values far outside.
    for (auto [w, st] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {1, -1}, {2, 5}, {1000000, 1000000}}) {
        SCOPED_TRACE(std::to_string(w) + "," + std::to_string(st));
        EXPECT_FALSE(s.store.UpdateStageUnlockInfo(w, st, true, true));
        EXPECT_FALSE(s.store.UnlockStageKeepingMark(w, st, true));
        EXPECT_FALSE(s.store.UpdateStagePassedInfo(w, st, true, true));
        EXPECT_FALSE(s.store.UpdateStageCollectableInfo(w, st, true, true));
        EXPECT_FALSE(s.store.GetStageUnlockInfo(w, st));
        EXPECT_FALSE(s.store.GetStagePassedInfo(w, st));
        EXPECT_FALSE(s.store.GetStageCollectableInfo(w, st));
        EXPECT_EQ(s.store.GetStageById(w, st), nullptr);
    }
    EXPECT_EQ(s.store.GetWorld(3), nullptr);
    EXPECT_EQ(s.store.GetStagesFromWorld(-1), nullptr);
    EXPECT_EQ(s.store.gameManager(), before);
    // Every update above asked for a write, so a refused index has to return before saving.
    EXPECT_EQ(writes, 0);
}

TEST_F(StoreTest, OneWayFlagsStaySetAndAnswerTrueWithoutWriting) {
    using Update = bool (ozla::AutoSaveController::*)(bool, bool);
    using Get = bool (ozla::AutoSaveController::*)() const;
    // Pointers to member functions let the same sequence run over four separate flags.
    const std::pair<Update, Get> flags[] = {
        {&ozla::AutoSaveController::UpdateCompleteHistory, &ozla::AutoSaveController::GetHistoryComplete},
        {&ozla::AutoSaveController::UpdateCongratsShow, &ozla::AutoSaveController::GetCongratsHasShowed},
        {&ozla::AutoSaveController::UpdateComplete100x100, &ozla::AutoSaveController::GetGame100x100Complete},
        {&ozla::AutoSaveController::UpdateComplete100x100Show, &ozla::AutoSaveController::GetGame100x100CompleteShowed},
    };
    for (auto [update, get] : flags) {
        // The count starts again for each flag. Storing false writes once and setting true makes
        // it 2; the last false is answered with true but ignored, so it stays 2.
        writes = 0;
        EXPECT_TRUE((s.store.*update)(false, true));
        EXPECT_FALSE((s.store.*get)());
        EXPECT_EQ(writes, 1);
        EXPECT_TRUE((s.store.*update)(true, true));
        EXPECT_TRUE((s.store.*get)());
        EXPECT_TRUE((s.store.*update)(false, true));
        EXPECT_TRUE((s.store.*get)());
        EXPECT_EQ(writes, 2);
    }
    // The map flag is not one-way.
    EXPECT_TRUE(s.store.UpdateReturnMapUnlock(true, false));
    EXPECT_TRUE(s.store.UpdateReturnMapUnlock(false, false));
    EXPECT_FALSE(s.store.GetReturnMapUnlock());
}

TEST_F(StoreTest, FailedWriteAnswersFalseButKeepsTheChangeForTheNextWrite) {
    failWrites = true;
    EXPECT_FALSE(s.store.UpdateStagePassedInfo(1, 0, true, true));
    // Memory and file differ on purpose after a failed write. The change is not rolled back, so
    // that the next successful save can carry it to the disk.
    EXPECT_TRUE(s.store.GetStagePassedInfo(1, 0));
    EXPECT_FALSE(OnDisk().m_worlds[1].m_stages[0].passed);
    failWrites = false;
    EXPECT_TRUE(s.store.SaveAutoSaveFile(true));
    EXPECT_TRUE(OnDisk().m_worlds[1].m_stages[0].passed);
}

TEST_F(StoreTest, RepeatedFailedWritesLeaveNoTemporaryBehind) {
    failWrites = true;
    // The stages alternate 0, 1, 0, so the last round repeats a stage already passed in memory. It
    // must still answer false, as its write fails too.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(s.store.UpdateStagePassedInfo(1, i % 2, true, true));
    failWrites = false;
    EXPECT_TRUE(s.store.SaveAutoSaveFile(true));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(s.dir.path() + "/.OZLA")) names.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"autosave.json", "autosave.json.bak"}));
}

TEST_F(StoreTest, OptionsRefuseValuesOutsideTheirRange) {
    // Casting an out-of-range number to the enum imitates a bad stored or passed value. 6 and -1
    // are refused, and the language stays at its default.
    EXPECT_FALSE(s.store.UpdateLanguageInfo(static_cast<Language>(6), true));
    EXPECT_FALSE(s.store.UpdateLanguageInfo(static_cast<Language>(-1), true));
    EXPECT_EQ(s.store.GetLanguage(), Language::ca);
    EXPECT_TRUE(s.store.UpdateLanguageInfo(Language::it, false));
    EXPECT_EQ(s.store.GetLanguage(), Language::it);

    // Volumes outside 0 to 1 are accepted but clamped: 3 becomes 1 and -1 becomes 0. Not-a-number
    // cannot be ordered against the limits, so it is refused and the old value stays.
    EXPECT_TRUE(s.store.UpdateMusicVolumeInfo(3.f, false));
    EXPECT_EQ(s.store.GetMusicVolume(), 1.f);
    EXPECT_TRUE(s.store.UpdateSoundVolumeInfo(-1.f, false));
    EXPECT_EQ(s.store.GetSoundVolume(), 0.f);
    EXPECT_FALSE(s.store.UpdateSoundVolumeInfo(std::nanf(""), false));
    EXPECT_EQ(s.store.GetSoundVolume(), 0.f);

    s.store.SetControlType(9);
    // 3 is also the value in a fresh record, so an invalid type leaves the control type at 3.
    EXPECT_EQ(s.store.GetControlType(), 3);
    s.store.SetControlType(0);
    EXPECT_EQ(s.store.GetControlType(), 0);
    // The clamped updates passed false, and the refused languages asked for a write but did not
    // get one.
    EXPECT_EQ(writes, 0);
}

TEST_F(StoreTest, PhotosAreCreatedOnDemandAtThePositionOfTheirId) {
    const ozla::Photo* p0 = s.store.GetPhoto(0);
    ASSERT_NE(p0, nullptr);
    EXPECT_EQ(*p0, ozla::Photo(0, false, false));
    EXPECT_FALSE(s.store.GetPhotoUnblock(0));
    EXPECT_FALSE(s.store.GetPhotoSeen(0));

    // Asking for photo 3 first still leaves every photo at the position of its id.
    EXPECT_EQ(s.store.GetPhoto(3)->id, 3);
    // A reference to the live list, so the size checks below see entries added by later calls.
    const auto& photos = s.store.gameManager().m_photos;
    ASSERT_EQ(photos.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(photos[static_cast<std::size_t>(i)].id, i);
    // Creating a photo that already exists returns the present entry and adds nothing, so the size
    // stays 4.
    EXPECT_EQ(s.store.CreateNewPhoto(2)->id, 2);
    EXPECT_EQ(photos.size(), 4u);

    EXPECT_TRUE(s.store.UpdatePhotoSeen(3, true, false));
    EXPECT_TRUE(s.store.GetPhotoSeen(3));
    // The addresses are compared: the lookup must return the stored entry and not a copy of it.
    EXPECT_EQ(s.store.GetPhotoById(3), &photos[3]);
    // Unlike GetPhoto, this lookup never creates an entry. With ids 0 to 3 present, 4 gives null
    // and the updates for it are refused.
    EXPECT_EQ(s.store.GetPhotoById(4), nullptr);
    EXPECT_FALSE(s.store.UpdatePhotoUnblock(4, true, false));
    EXPECT_FALSE(s.store.UpdatePhotoSeen(-1, true, false));
    EXPECT_EQ(s.store.GetPhoto(-1), nullptr);
    // Creation on demand is bounded. As all the positions below an id are filled too, a huge id
    // would otherwise add that many entries.
    EXPECT_EQ(s.store.GetPhoto(ozla::kMaxPhotoId + 1), nullptr);
    EXPECT_FALSE(s.store.GetPhotoUnblock(-1));
    EXPECT_EQ(writes, 0);
}

TEST_F(StoreTest, RemoveActualInfoStartsAfreshWithFreshOptions) {
    ASSERT_TRUE(s.store.UpdateStagePassedInfo(1, 0, true, false));
    ASSERT_TRUE(s.store.UpdateMusicVolumeInfo(0.1f, false));
    ASSERT_TRUE(s.store.UpdateLanguageInfo(Language::es, false));
    s.store.SetControlType(1);
    s.store.GetPhoto(2);
    ASSERT_TRUE(s.store.SaveAutoSaveFile(true));
    // The second save puts the progress in the backup as well as in the main file, so the reset
    // has two copies to get rid of.
    ASSERT_TRUE(s.store.SaveAutoSaveFile(true));
    ASSERT_TRUE(engine::FileSystem::Exists(s.Backup()));

    ASSERT_TRUE(s.store.RemoveActualInfo(SmallCatalogue()));
    EXPECT_TRUE(s.store.IsFirstTime());
    EXPECT_EQ(s.store.GetControlType(), 3);
    EXPECT_EQ(s.store.GetMusicVolume(), 1.f);
    EXPECT_FLOAT_EQ(s.store.GetSoundVolume(), 0.7f);
    EXPECT_EQ(s.store.GetLanguage(), Language::ca);
    EXPECT_FALSE(s.store.GetStagePassedInfo(1, 0));
    EXPECT_TRUE(s.store.gameManager().m_photos.empty());
    // The reset must be on disk already, without a separate save, or the next run would load the
    // old progress.
    EXPECT_EQ(OnDisk(), s.store.gameManager());
    // The old progress must not come back from the backup.
    EXPECT_FALSE(engine::FileSystem::Exists(s.Backup()));
}

TEST(PlayerStats, ReadsTheTextOfEachEntry) {
    // Numbers may come as text with spaces around them or as integers, and the flag is read
    // without regard to case: " 12 " gives 12 and "TRUE" gives true.
    const std::map<std::string, engine::Value> dict = {
        {"dias", std::string(" 12 ")}, {"copitos", 7}, {"ultimaConexion", std::string("2024-01-02")}, {"consumido", std::string("TRUE")}};
    EXPECT_EQ(ozla::PlayerStats::FromDictionary(dict), (ozla::PlayerStats{12, 7, "2024-01-02", true}));
    // An unusable entry falls back to its default and does not fail the whole reading: "12.5" is
    // not a whole number, true is not a number, and "1" does not count as true. The absent date
    // becomes an empty string.
    const std::map<std::string, engine::Value> bad = {{"dias", std::string("12.5")}, {"copitos", true}, {"consumido", std::string("1")}};
    EXPECT_EQ(ozla::PlayerStats::FromDictionary(bad), (ozla::PlayerStats{0, 0, "", false}));
    EXPECT_EQ(ozla::PlayerStats::FromDictionary({{"consumido", true}}).consumido, true);
}

}  // namespace
