/*
 * Checks that progress survives damaged, missing, altered or half-written save files. The fixture
 * makes a store whose file is one save ahead of its backup, so which stages are passed tells where
 * a loaded record came from. The tests then change files behind the store's back and load them
 * through a separate store, as a new run would. Throughout, unreadable bytes must be set aside
 * under a "corrupt-" name before anything is written in their place.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/crypto/aes_cbc.hpp"
#include "engine/crypto/base64.hpp"
#include "engine/crypto/pbkdf2.hpp"
#include "game/progress/save_document.hpp"
#include "progress_test_support.hpp"

namespace {

using engine::FileSystem;
using progress_test::SmallCatalogue;

// Enciphers raw bytes with the save key, bypassing the text encoder, to build files no writer of ours would make.
std::string CipherOfBytes(const engine::Bytes& _bytes) {
    const ozla::SaveCipherSettings s;
    auto km = *engine::Pbkdf2::HmacSha1(s.passPhrase, s.salt, 1000, 48);
    // The first 32 derived bytes are the AES-256 key and the last 16 the CBC vector, the same
    // split the save format uses.
    const engine::Bytes key(km.begin(), km.begin() + 32), iv(km.begin() + 32, km.end());
    return engine::Base64::Encode(*engine::Aes256Cbc::Encrypt(_bytes, key, iv));
}

// One way to spoil a save: make receives the text of a good file and returns the bytes to put in
// its place. Several entries ignore the input and build their own.
struct BadFile {
    const char* name;
    std::string (*make)(const std::string& _goodText);
};

// The entries fail at different steps of decoding: Base64, cipher, UTF-16, JSON, and the demand
// for an object. Cutting to a multiple of 64 characters leaves valid Base64 and whole AES blocks,
// since 64 characters hold 48 bytes, or three blocks; a 1000-character text is cut to 448.
const BadFile kBadFiles[] = {
    {"garbage", [](const std::string&) { return std::string("this is not a save file!"); }},
    {"empty", [](const std::string&) { return std::string(); }},
    {"truncated", [](const std::string& _good) { return _good.substr(0, _good.size() / 2); }},
    {"truncated to whole blocks", [](const std::string& _good) { return _good.substr(0, (_good.size() / 2) / 64 * 64); }},
    {"one character changed",
     [](const std::string& _good) {
         std::string t = _good;
         char& c = t[t.size() / 2];
         // The replacement always differs from the old character and stays in the Base64 alphabet,
         // so neither length nor alphabet gives the damage away.
         c = c == 'A' ? 'B' : 'A';
         return t;
     }},
    {"wrong key",
     [](const std::string& _good) {
         ozla::SaveCipherSettings other;
         other.passPhrase = "Wr0ngKey";
         // The clear text is sound and is only enciphered again under another pass phrase, so
         // nothing but the key is wrong.
         return *ozla::EncryptionHelper::Encrypt(*ozla::EncryptionHelper::Decrypt(_good), other);
     }},
    {"not JSON", [](const std::string&) { return *ozla::EncryptionHelper::Encrypt("hello, world"); }},
    {"JSON but not an object", [](const std::string&) { return *ozla::EncryptionHelper::Encrypt("[1, 2, 3]"); }},
    {"unpaired surrogate", [](const std::string&) { return CipherOfBytes({'{', 0, 0x00, 0xD8, '}', 0}); }},
    {"odd UTF-16 length", [](const std::string&) { return CipherOfBytes({'{', 0, '}'}); }},
};

// A store with two saves behind it: the file says stages (1,0) and (1,1) are passed, the backup only (1,0).
struct SafetyTest : ::testing::Test {
    progress_test::Store s;
    // The first save holds a new record, and each update writes again and turns the previous file
    // into the backup. GoogleTest skips the test body if one of these assertions fails, so the
    // tests can rely on this state.
    void SetUp() override {
        ASSERT_TRUE(s.store.LoadInfo(SmallCatalogue()));
        ASSERT_TRUE(s.store.UpdateStagePassedInfo(1, 0, true, true));
        ASSERT_TRUE(s.store.UpdateStagePassedInfo(1, 1, true, true));
    }
    // Writes straight to disk, so the fixture's own store does not notice. Tests that use it load
    // through NextRun, whose store has no earlier knowledge of the file.
    void Replace(const std::string& _bytes) { ASSERT_TRUE(FileSystem::WriteFile(s.File(), _bytes)); }
};

TEST_F(SafetyTest, EachWriteKeepsThePreviousGoodFileAsBackup) {
    auto backup = ozla::SaveDocument::Decode(FileSystem::ReadFile(s.Backup()).value_or(""), true);
    ASSERT_TRUE(backup);
    EXPECT_TRUE(backup->m_worlds[1].m_stages[0].passed);
    EXPECT_FALSE(backup->m_worlds[1].m_stages[1].passed);
    EXPECT_TRUE(s.FilesStartingWith("autosave.json.corrupt").empty());
    // The backup's temporary file must not be left behind after a successful save.
    EXPECT_TRUE(s.FilesStartingWith("autosave.json.bak.tmp").empty());
}

TEST_F(SafetyTest, UnreadableFileFallsBackToTheBackupAndIsKept) {
    const std::string good = s.FileText();
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        // A new folder for each kind of damage keeps the count of set-aside files at exactly one
        // per case.
        progress_test::Store t;
        ASSERT_TRUE(FileSystem::CreateDirectories(t.dir.path() + "/.OZLA"));
        ASSERT_TRUE(FileSystem::WriteFile(t.Backup(), *FileSystem::ReadFile(s.Backup())));
        const std::string bytes = bad.make(good);
        ASSERT_TRUE(FileSystem::WriteFile(t.File(), bytes));

        // The capture has to exist before the load, because the message it looks for is logged
        // during LoadInfo.
        engine::LogCapture log;
        EXPECT_TRUE(t.store.LoadInfo(SmallCatalogue()));
        EXPECT_TRUE(t.store.isLoaded());
        EXPECT_FALSE(t.store.IsFirstTime());
        EXPECT_TRUE(t.store.GetStagePassedInfo(1, 0));
        // Stage (1,1) was passed only in the newer file, so false here proves that the record came
        // from the backup.
        EXPECT_FALSE(t.store.GetStagePassedInfo(1, 1));

        const auto kept = t.FilesStartingWith("autosave.json.corrupt-");
        ASSERT_EQ(kept.size(), 1u);
        // The copy must match byte for byte, so that whatever is left in the damaged file can
        // still be recovered from it.
        EXPECT_EQ(FileSystem::ReadFile(kept[0]), bytes);
        EXPECT_TRUE(log.Contains(kept[0]));
        // Loading also writes the recovered record back, so the file on disk already agrees with
        // memory.
        EXPECT_EQ(*ozla::SaveDocument::Decode(t.FileText(), true), t.store.gameManager());
    }
}

TEST_F(SafetyTest, UnreadableFileWithoutBackupIsKeptBeforeAFreshRecordIsWritten) {
    const std::string good = s.FileText();
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        progress_test::Store t;
        ASSERT_TRUE(FileSystem::CreateDirectories(t.dir.path() + "/.OZLA"));
        const std::string bytes = bad.make(good);
        ASSERT_TRUE(FileSystem::WriteFile(t.File(), bytes));

        engine::LogCapture log;
        // With nothing to fall back on, LoadInfo returns false and the store reports a first run,
        // although a file was present. In an empty folder the same call returns true, as SetUp
        // relies on.
        EXPECT_FALSE(t.store.LoadInfo(SmallCatalogue()));
        EXPECT_TRUE(t.store.IsFirstTime());
        EXPECT_FALSE(t.store.isLoaded());
        EXPECT_FALSE(t.store.GetStagePassedInfo(1, 0));
        EXPECT_EQ(t.store.GetControlType(), 3);

        const auto kept = t.FilesStartingWith("autosave.json.corrupt-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(FileSystem::ReadFile(kept[0]), bytes);
        EXPECT_TRUE(log.Contains(kept[0]));
        EXPECT_EQ(*ozla::SaveDocument::Decode(t.FileText(), true), t.store.gameManager());
    }
}

// A file that deciphers but lost whole members reads as a repaired record; it must not be rotated over the backup.
TEST_F(SafetyTest, FileThatLostWholePartsKeepsTheBackupAndACopyOfWhatWasRead) {
    const std::string good = s.FileText();
    const std::string backupBefore = *FileSystem::ReadFile(s.Backup());
    // Deciphers a good save, drops its m_worlds member and enciphers it again, which leaves a
    // valid JSON object with most of its progress gone.
    const auto withoutWorlds = [](const std::string& _good) {
        auto doc = nlohmann::json::parse(*ozla::EncryptionHelper::Decrypt(_good));
        doc.erase("m_worlds");
        return *ozla::EncryptionHelper::Encrypt(doc.dump());
    };
    const std::pair<const char*, std::string> cases[] = {
        {"empty object", *ozla::EncryptionHelper::Encrypt("{}")},
        {"no worlds", withoutWorlds(good)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        progress_test::Store t;
        ASSERT_TRUE(FileSystem::CreateDirectories(t.dir.path() + "/.OZLA"));
        ASSERT_TRUE(FileSystem::WriteFile(t.Backup(), backupBefore));
        ASSERT_TRUE(FileSystem::WriteFile(t.File(), bytes));

        EXPECT_TRUE(t.store.LoadInfo(SmallCatalogue()));
        EXPECT_TRUE(t.store.GetStagePassedInfo(1, 0)) << "the backup's progress is back";
        // The bytes were read before the loop, so a start-up save that rotated the damaged file
        // into the backup would show up here.
        EXPECT_EQ(FileSystem::ReadFile(t.Backup()), backupBefore) << "the start-up writes left the backup alone";
        const auto kept = t.FilesStartingWith("autosave.json.corrupt-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(FileSystem::ReadFile(kept[0]), bytes);
        EXPECT_EQ(*ozla::SaveDocument::Decode(t.FileText(), true), t.store.gameManager());
    }
}

TEST_F(SafetyTest, UnreadableFileAndBackupAreBothKept) {
    Replace("garbage!");
    ASSERT_TRUE(FileSystem::WriteFile(s.Backup(), "more garbage"));
    auto next = s.NextRun();
    EXPECT_FALSE(next.LoadInfo(SmallCatalogue()));
    EXPECT_TRUE(next.IsFirstTime());
    // The two prefixes do not overlap, since the backup's name continues with ".bak", so each
    // search counts only its own copy.
    ASSERT_EQ(s.FilesStartingWith("autosave.json.corrupt-").size(), 1u);
    ASSERT_EQ(s.FilesStartingWith("autosave.json.bak.corrupt-").size(), 1u);
    EXPECT_EQ(FileSystem::ReadFile(s.FilesStartingWith("autosave.json.bak.corrupt-")[0]), "more garbage");
    // After both files were set aside, a fresh record has to stand at the usual path.
    EXPECT_TRUE(FileSystem::Exists(s.File()));
}

TEST_F(SafetyTest, MissingFileIsRestoredFromTheBackup) {
    ASSERT_TRUE(FileSystem::DeleteFile(s.File()));
    auto next = s.NextRun();
    EXPECT_TRUE(next.LoadInfo(SmallCatalogue()));
    // A missing file with a backup beside it is not a first run; treating it as one would start
    // the player from nothing.
    EXPECT_FALSE(next.IsFirstTime());
    EXPECT_TRUE(next.GetStagePassedInfo(1, 0));
    EXPECT_TRUE(FileSystem::Exists(s.File()));
}

TEST_F(SafetyTest, FailureBetweenWriteAndRenameLeavesThePreviousFileLoadable) {
    // Copied before the failing save, so it has stage (1,1) passed but not (1,2).
    const ozla::GameManager before = s.store.gameManager();
    // The new content reaches the temporary file, then the rename never happens (power loss, full disk, ...).
    s.store.SetFileWriterForTesting([](const std::string& _path, const std::string& _bytes) {
        FileSystem::WriteFile(_path + ".tmp", _bytes);
        return false;
    });
    // The update reports the failed write, but its change stays in memory, which the last part of
    // this test depends on.
    EXPECT_FALSE(s.store.UpdateStagePassedInfo(1, 2, true, true));
    EXPECT_TRUE(FileSystem::Exists(s.File() + ".tmp"));

    auto next = s.NextRun();
    EXPECT_TRUE(next.LoadInfo(SmallCatalogue()));
    // The next run must read the untouched main file and ignore the stray temporary one, though
    // that holds newer data.
    EXPECT_EQ(next.gameManager(), before);
    EXPECT_TRUE(s.FilesStartingWith("autosave.json.corrupt").empty());

    // The store that failed writes its change with the next good write.
    s.store.SetFileWriterForTesting(nullptr);
    ASSERT_TRUE(s.store.SaveAutoSaveFile(true));
    EXPECT_TRUE(s.NextRun().LoadAutoSaveFile(true));
    // Stage (1,2) was not set again after the failure, so finding it here shows that the change
    // waited in memory.
    EXPECT_TRUE(ozla::SaveDocument::Decode(s.FileText(), true)->m_worlds[1].m_stages[2].passed);
}

TEST_F(SafetyTest, TamperedValuesAreBroughtBackIntoTheCatalogue) {
    auto doc = s.Document();
    doc["id_last_world"] = 1;
    doc["id_last_stage"] = 50;
    doc["control_type"] = 77;
    doc["language"] = 42;
    doc["music_volume"] = 12.0;
    doc["m_worlds"][1]["world_type"] = 2;  // would count a story feather as an extra-stage one
    doc["m_worlds"][1]["m_stages"][0]["id"] = 9;
    Replace(*ozla::EncryptionHelper::Encrypt(doc.dump()));

    auto next = s.NextRun();
    ASSERT_TRUE(next.LoadInfo(SmallCatalogue()));
    EXPECT_EQ(next.GetLastWorld(), 1);
    // World 1 has three stages, so the last stage 50 is brought down to the highest index, 2.
    EXPECT_EQ(next.GetLastStage(), 2);
    EXPECT_EQ(next.GetControlType(), 3);
    EXPECT_EQ(next.GetLanguage(), ozla::Language::ca);
    EXPECT_EQ(next.GetMusicVolume(), 1.f);
    EXPECT_EQ(next.GetWorld(1)->world_type, 1);
    EXPECT_EQ(next.GetStageById(1, 0)->id, 0);
    // Correcting the other values must not cost the player the stages already passed.
    EXPECT_TRUE(next.GetStagePassedInfo(1, 1));
    ASSERT_TRUE(next.UpdateStageCollectableInfo(1, 2, true, false));
    // The type comes from the catalogue again, so a feather found in world 1 counts towards the
    // story total. Had the altered type 2 been kept, it would have gone to the extra-stage count.
    EXPECT_EQ(next.GetTotalFeathers(), 1);

    // A last world outside the catalogue goes back to the start.
    doc["id_last_world"] = 99;
    Replace(*ozla::EncryptionHelper::Encrypt(doc.dump()));
    auto third = s.NextRun();
    ASSERT_TRUE(third.LoadInfo(SmallCatalogue()));
    // An unknown world resets both values. The stage is not clamped here, as there is no world
    // whose stage count could limit it.
    EXPECT_EQ(third.GetLastWorld(), 0);
    EXPECT_EQ(third.GetLastStage(), 0);
}

TEST_F(SafetyTest, SavingBeforeLoadingNeverOverwritesAnUnreadableFile) {
    Replace("garbage!");
    auto early = s.NextRun();
    // This store has not loaded anything, so the save itself has to examine the existing file
    // before replacing it.
    ASSERT_TRUE(early.SaveAutoSaveFile(true));
    ASSERT_EQ(s.FilesStartingWith("autosave.json.corrupt-").size(), 1u);
    EXPECT_EQ(FileSystem::ReadFile(s.FilesStartingWith("autosave.json.corrupt-")[0]), "garbage!");

    // A readable one is backed up instead.
    auto again = s.NextRun();
    ASSERT_TRUE(again.SaveAutoSaveFile(true));
    // The previous save left a readable file, so this one adds no further set-aside copy and
    // rotates that file into the backup.
    EXPECT_EQ(s.FilesStartingWith("autosave.json.corrupt-").size(), 1u);
    EXPECT_TRUE(ozla::SaveDocument::Decode(FileSystem::ReadFile(s.Backup()).value_or(""), true));
}

TEST_F(SafetyTest, StoreMovedToAnotherFolderLooksAtThatFolderAfresh) {
    // The store knows its own file is good; that says nothing about the file in the new folder.
    progress_test::Store other;
    ASSERT_TRUE(FileSystem::CreateDirectories(other.dir.path() + "/.OZLA"));
    ASSERT_TRUE(FileSystem::WriteFile(other.File(), "garbage!"));
    // Changing the folder has to drop what the store knew about its old file; otherwise the
    // garbage would be rotated into the backup as if it were good.
    s.store.SetDataFolder(other.dir.path());
    ASSERT_TRUE(s.store.SaveAutoSaveFile(true));
    ASSERT_EQ(other.FilesStartingWith("autosave.json.corrupt-").size(), 1u);
    EXPECT_FALSE(FileSystem::Exists(other.Backup()));
}

}  // namespace

TEST_F(SafetyTest, ASaveThatIsALinkIsWrittenThroughToItsTarget) {
    namespace fs = std::filesystem;
    // The target lies outside the save folder, so replacing the link with a plain file would leave
    // the progress there out of date.
    const std::string real = s.dir.File("elsewhere.json");
    fs::rename(s.File(), real);
    fs::create_symlink(real, s.File());
    auto next = s.NextRun();
    ASSERT_TRUE(next.LoadInfo(SmallCatalogue()));
    ASSERT_TRUE(next.GetStagePassedInfo(1, 1));
    ASSERT_TRUE(next.UpdateStagePassedInfo(2, 0, true, true));
    EXPECT_TRUE(fs::is_symlink(s.File())) << "the link is kept";
    auto written = ozla::SaveDocument::Decode(*FileSystem::ReadFile(real), true);
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->m_worlds[2].m_stages[0].passed) << "the new progress is in the linked file";
    // The backup must be a copy of the old contents. If it were another link to the same target,
    // it would already show stage (2,0) as passed.
    auto backup = ozla::SaveDocument::Decode(*FileSystem::ReadFile(s.Backup()), true);
    ASSERT_TRUE(backup);
    EXPECT_TRUE(backup->m_worlds[1].m_stages[1].passed);
    EXPECT_FALSE(backup->m_worlds[2].m_stages[0].passed) << "the backup holds the previous save, not the link's new data";
}

TEST_F(SafetyTest, AFileThatCannotBeReadIsReportedWithItsCause) {
    // make puts the unreadable thing at the save path, and cause is the text the log must contain
    // for it.
    struct Case {
        const char* name;
        void (*make)(const progress_test::Store&);
        const char* cause;
    };
    const Case cases[] = {
        {"folder in its place", [](const progress_test::Store& _s) { std::filesystem::create_directories(_s.File()); },
         "a folder is in the place of the file"},
        {"number too big",
         [](const progress_test::Store& _s) {
             // 1e99999 is beyond the range of a double, so the parser fails on the number itself
             // even though the braces and quotes are in order.
             FileSystem::WriteFile(_s.File(), *ozla::EncryptionHelper::Encrypt(R"({"total_feathers": 1e99999})"));
         },
         "number overflow"},
        {"JSON but not an object",
         [](const progress_test::Store& _s) { FileSystem::WriteFile(_s.File(), *ozla::EncryptionHelper::Encrypt("[1]")); },
         "JSON but not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        progress_test::Store t;
        ASSERT_TRUE(FileSystem::CreateDirectories(t.dir.path() + "/.OZLA"));
        c.make(t);
        engine::LogCapture log;
        // The return value is ignored, as this test is only about what gets logged.
        t.store.LoadInfo(SmallCatalogue());
        EXPECT_TRUE(log.Contains(c.cause));
        // A failed read must not be passed on as empty text, which would blame an empty file and
        // hide the real cause.
        EXPECT_FALSE(log.Contains("the file is empty"));
    }
}
