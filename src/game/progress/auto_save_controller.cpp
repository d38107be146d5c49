/*
 * Keeps the player's progress record in memory and mirrors it to one JSON file plus a backup.
 * Loading tries the save file, then the backup, then a fresh record, and ends by fitting the
 * result to the world catalogue and writing it. The update methods check their input, change the
 * in-memory record and pass through Finish, which writes on request. Every write goes through
 * SaveAutoSaveFile, which consults the remembered file state to decide whether the old file
 * becomes the backup or is set aside. LoadInfo should run before the stage methods, because until
 * then the record holds no worlds.
 */
#include "game/progress/auto_save_controller.hpp"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace_log.hpp"
#include "engine/io/file_system.hpp"
#include "game/progress/save_document.hpp"

namespace ozla {

namespace {

namespace fs = std::filesystem;
using engine::FileSystem;
using engine::Log;

// The record stores world types as plain ints, so the enum value is converted once for comparison
// with them.
constexpr int kHistory = static_cast<int>(WorldType::History);

// Repairs of a missing or wrongly shaped member, as opposed to a value brought back into range: a save that needed
// one of these has lost data.
bool LostParts(const std::vector<std::string>& _repairs) {
    // The test matches the wording of the repair messages, so their text is part of the contract:
    // a reworded message would make a damaged save count as whole and let it replace the backup.
    for (const std::string& r : _repairs)
        if (r.find(" missing") != std::string::npos || r.find("is not an") != std::string::npos) return true;
    return false;
}

// Puts all repairs of one read into a single warning. The count is exact but at most eight are
// spelled out: ten repairs give "needed 10 repair(s):", eight entries and " ...".
void LogRepairs(const std::string& _source, const std::vector<std::string>& _repairs) {
    if (_repairs.empty()) return;
    std::string text = "save: " + _source + " needed " + std::to_string(_repairs.size()) + " repair(s):";
    for (std::size_t i = 0; i < _repairs.size() && i < 8; ++i) text += " [" + _repairs[i] + "]";
    if (_repairs.size() > 8) text += " ...";
    Log::Warning(text);
}

// UTC keeps the names of set-aside files independent of the local time zone and of clock changes
// for summer time. The resolution is one second, so callers must handle two equal results.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
    return buf;
}

// Stops at the largest int instead of wrapping, since signed overflow is undefined behaviour and a
// total read from a file may already be at the limit.
void Increment(int& _count) {
    if (_count < std::numeric_limits<int>::max()) ++_count;
}

// Builds a world whose stages are numbered by position, from 0 to totalScenes() - 1. Lookups index
// the list directly, so position and id have to agree.
World FreshWorld(int _index, const WorldInfo& _info) {
    World w(_index, static_cast<int>(_info.worldType()));
    w.m_stages.reserve(static_cast<std::size_t>(_info.totalScenes()));
    for (int s = 0; s < _info.totalScenes(); ++s) w.m_stages.emplace_back(s, false, false, false);
    return w;
}

// Every stage locked, unpassed and without feather; the options of a fresh save.
GameManager FreshRecord(const std::vector<WorldInfo>& _worldInfoList) {
    GameManager g;
    g.control_type = kFreshControlType;
    g.music_volume = kFreshMusicVolume;
    g.sound_volume = kFreshSoundVolume;
    g.m_worlds.reserve(_worldInfoList.size());
    for (std::size_t i = 0; i < _worldInfoList.size(); ++i) g.m_worlds.push_back(FreshWorld(static_cast<int>(i), _worldInfoList[i]));
    return g;
}

}  // namespace

// The instance is built on the first call and lives until the program ends. Its own folder is
// empty, which is what makes GetDirectoryPath ask the current engine each time.
AutoSaveController& AutoSaveController::SharedInstance() {
    static AutoSaveController instance;
    return instance;
}

AutoSaveController::AutoSaveController(std::string _dataFolder) : m_dataFolder(std::move(_dataFolder)) {}

// The folder is worked out at each call and not cached, so a change of engine takes effect at the
// next load or save. An explicitly set folder wins over the engine's. An empty answer travels
// through GetJSONFilePath and GetBackupFilePath, which pass it on without adding a file name.
std::string AutoSaveController::GetDirectoryPath() const {
    std::string folder = m_dataFolder;
    if (folder.empty()) {
        if (engine::Engine* e = engine::Engine::Current()) folder = e->files().dataPath();
    }
    if (folder.empty()) {
        Log::Error("save: there is no data folder to keep the save file in");
        return {};
    }
    return folder + "/" + m_DirectoryName;
}

std::string AutoSaveController::GetJSONFilePath() const {
    const std::string dir = GetDirectoryPath();
    return dir.empty() ? dir : dir + "/" + m_JSONFileName;
}

std::string AutoSaveController::GetBackupFilePath() const {
    const std::string file = GetJSONFilePath();
    return file.empty() ? file : file + ".bak";
}

// What was known about the old file says nothing about one in the new folder, so the next save has
// to inspect whatever it finds there before replacing it.
void AutoSaveController::SetDataFolder(std::string _dataFolder) {
    m_dataFolder = std::move(_dataFolder);
    m_fileState = FileState::Unknown;
}

void AutoSaveController::SetFileWriterForTesting(FileWriter _writer) { m_writer = std::move(_writer); }

// ---- Loading and saving ---------------------------------------------------------------------------------

bool AutoSaveController::LoadInfo(const std::vector<WorldInfo>& _worldInfoList) {
    const std::string path = GetJSONFilePath();
    if (path.empty()) {
        // Without a folder the write inside fails, but the fresh record is already in memory, so
        // the game can be played without saving.
        AuxLoadInfo(_worldInfoList);
        return false;
    }
    const std::string backup = GetBackupFilePath();
    std::string why;
    if (!FileSystem::Exists(path)) {
        // Only the backup left means the file was lost outside the game; its progress is still worth having.
        if (FileSystem::Exists(backup)) {
            if (TryLoadFrom(backup, &why, true)) {
                Log::Warning("save: " + path + " is missing; progress restored from " + backup);
                m_isFirstTime = false;
                return CheckLoadInfo(_worldInfoList);
            }
            Log::Warning("save: backup " + backup + " cannot be read: " + why);
            KeepUnreadable(backup);
        }
        // Reached with no save file and no usable backup. The answer here is that of the write, so
        // IsFirstTime is the way to tell a fresh record from a loaded one.
        return AuxLoadInfo(_worldInfoList);
    }

    m_isFirstTime = false;
    // A whole file is marked Good here, so the write at the end of CheckLoadInfo rotates it into
    // the backup. An incomplete one must go through SetAsideIncomplete first, or that same write
    // would replace a better backup with it.
    if (LoadAutoSaveFile(true)) {
        if (m_lastReadLostParts) SetAsideIncomplete(path, backup);
        return CheckLoadInfo(_worldInfoList);
    }

    if (!KeepUnreadable(path)) {
        // Writing a fresh record would destroy the only copy; play on from memory and keep trying at each save.
        m_gameManager = FreshRecord(_worldInfoList);
        m_isFirstTime = true;
        return false;
    }
    // The unreadable file has been moved away, so its state no longer applies. Anything that turns
    // up at the path later is examined afresh.
    m_fileState = FileState::Unknown;
    if (FileSystem::Exists(backup)) {
        // After a restore the save path is vacant, so the write in CheckLoadInfo creates the file
        // without touching the backup it came from.
        if (TryLoadFrom(backup, &why, true)) {
            Log::Warning("save: progress restored from the backup " + backup);
            return CheckLoadInfo(_worldInfoList);
        }
        Log::Warning("save: backup " + backup + " cannot be read either: " + why);
        KeepUnreadable(backup);
    }
    AuxLoadInfo(_worldInfoList);
    return false;
}

// The record is replaced before the write, so a false answer still leaves a playable fresh record
// in memory.
bool AutoSaveController::AuxLoadInfo(const std::vector<WorldInfo>& _worldInfoList) {
    m_gameManager = FreshRecord(_worldInfoList);
    m_isFirstTime = true;
    return SaveAutoSaveFile(true);
}

// Worlds are matched to the catalogue by position, not by name, so new worlds belong at the end:
// one inserted in the middle would inherit the progress of the world that stood there. Worlds and
// stages the catalogue no longer has stay in the record.
bool AutoSaveController::CheckLoadInfo(const std::vector<WorldInfo>& _worldInfoList) {
    GameManager& g = m_gameManager;
    for (std::size_t i = 0; i < _worldInfoList.size(); ++i) {
        const WorldInfo& info = _worldInfoList[i];
        const int index = static_cast<int>(i);
        if (i >= g.m_worlds.size()) {
            Log::Info("save: world " + std::to_string(index) + " is new in the catalogue; added to the record");
            g.m_worlds.push_back(FreshWorld(index, info));
            continue;
        }
        World& w = g.m_worlds[i];
        w.id = index;
        // The record only mirrors the catalogue's world types.
        w.world_type = static_cast<int>(info.worldType());
        // Only the missing tail is added, all locked. With 8 saved stages and 10 in the catalogue,
        // stages 8 and 9 are appended; with 6 in the catalogue nothing changes.
        for (int s = static_cast<int>(w.m_stages.size()); s < info.totalScenes(); ++s) w.m_stages.emplace_back(s, false, false, false);
    }
    // The last-unlocked mark addresses the catalogue; a stale or tampered one falls back into it.
    const int worlds = static_cast<int>(_worldInfoList.size());
    // An empty catalogue also lands here, as no index is below 0 worlds. The warning is skipped
    // when the mark is already (0, 0).
    if (g.id_last_world < 0 || g.id_last_world >= worlds) {
        if (g.id_last_world != 0 || g.id_last_stage != 0)
            Log::Warning("save: last unlocked stage (" + std::to_string(g.id_last_world) + ", " + std::to_string(g.id_last_stage) +
                         ") is outside the catalogue; reset to (0, 0)");
        g.id_last_world = 0;
        g.id_last_stage = 0;
    } else {
        const int stages = _worldInfoList[static_cast<std::size_t>(g.id_last_world)].totalScenes();
        // For a world of 10 stages a mark of 12 becomes 9. The inner max keeps the upper bound at
        // 0 for a world without stages, since std::clamp requires the lower bound not to exceed
        // the upper.
        const int clamped = std::clamp(g.id_last_stage, 0, std::max(0, stages - 1));
        if (clamped != g.id_last_stage) {
            Log::Warning("save: last unlocked stage index " + std::to_string(g.id_last_stage) + " is outside its world; clamped");
            g.id_last_stage = clamped;
        }
    }
    return SaveAutoSaveFile(true);
}

// An absent file leaves the file state alone. Otherwise the outcome is remembered, and it decides
// whether the next save rotates this file into the backup or sets it aside.
bool AutoSaveController::LoadAutoSaveFile(bool _decrypt) {
    const std::string path = GetJSONFilePath();
    if (path.empty() || !FileSystem::Exists(path)) return false;
    std::string why;
    if (!TryLoadFrom(path, &why, _decrypt)) {
        StateOf(path) = FileState::Unreadable;
        Log::Warning("save: " + path + " cannot be read: " + why);
        return false;
    }
    StateOf(path) = FileState::Good;
    return true;
}

// Reads either the save or the backup, and therefore leaves the file state to its callers. The
// record and the lost-parts flag change only after decoding has succeeded, so a failed read leaves
// both as they were. `_why` must not be null. Exceptions become a false answer with their text as
// the reason.
bool AutoSaveController::TryLoadFrom(const std::string& _path, std::string* _why, bool _decrypt) {
    try {
        if (FileSystem::IsDirectory(_path)) {
            *_why = "a folder is in the place of the file";
            return false;
        }
        auto text = FileSystem::ReadFile(_path);
        if (!text) {
            *_why = "the file cannot be opened";
            return false;
        }
        std::vector<std::string> repairs;
        auto record = SaveDocument::Decode(*text, _decrypt, _why, &repairs);
        if (!record) return false;
        LogRepairs(_path, repairs);
        m_lastReadLostParts = LostParts(repairs);
        m_gameManager = std::move(*record);
        m_Loaded = true;
        return true;
    } catch (const std::exception& _e) {
        *_why = _e.what();
        return false;
    }
}

void AutoSaveController::SetAsideIncomplete(const std::string& _path, const std::string& _backup) {
    Log::Warning("save: " + _path + " lacks whole parts of a save; it is kept aside and the backup is left alone");
    // Until it is set aside the file must not be rotated over the backup by the next write.
    StateOf(_path) = FileState::Unreadable;
    // On success the path is free and its state is forgotten. On failure the state stays
    // Unreadable, so each later save tries again to set the file aside before writing.
    if (KeepUnreadable(_path)) m_fileState = FileState::Unknown;
    if (!FileSystem::Exists(_backup)) return;
    // A backup that reads but also lacks parts has already replaced the record by the time that is
    // known, so the repaired record is copied first and put back at the end.
    const GameManager repaired = m_gameManager;
    std::string why;
    // The order of the two tests matters: the flag describes the backup only if the read
    // succeeded, otherwise it still belongs to the save file.
    if (TryLoadFrom(_backup, &why, true) && !m_lastReadLostParts) {
        Log::Warning("save: progress restored from the backup " + _backup);
        return;
    }
    Log::Warning("save: the backup " + _backup + " is no better (" + (why.empty() ? "it lacks parts too" : why) +
                 "); playing on with the repaired record");
    m_gameManager = repaired;
}

// Moves a file out of the way under a name that tells when it happened. False means the original
// is still in place and may be the only copy, so the caller must not write over it.
bool AutoSaveController::KeepUnreadable(const std::string& _path) {
    std::string target = _path + ".corrupt-" + Timestamp();
    // Two files set aside within the same second would get the same name; the second one gets
    // "-1", the next "-2", up to "-999".
    for (int n = 1; FileSystem::Exists(target) && n < 1000; ++n) target = _path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    if (FileSystem::Rename(_path, target)) {
        Log::Warning("save: the unreadable file " + _path + " was kept as " + target);
        return true;
    }
    // A rename can fail where a copy works; the copy then stands in for the original.
    auto bytes = FileSystem::ReadFile(_path);
    // The original is deleted only after the copy has been written, so the data exists in at least
    // one place throughout.
    if (bytes && !FileSystem::IsDirectory(_path) && FileSystem::WriteFileAtomic(target, *bytes)) {
        Log::Warning("save: the unreadable file " + _path + " was copied to " + target);
        FileSystem::DeleteFile(_path);
        return true;
    }
    Log::Error("save: the unreadable file " + _path + " could not be set aside; it will not be overwritten");
    return false;
}

// Makes the current save file the backup just before it is replaced. The link is built under a
// staging name and then renamed over the old backup, so the old backup stays until its successor
// is ready. A failure is logged but does not stop the save.
void AutoSaveController::KeepBackup(const std::string& _path) {
    const std::string backup = _path + ".bak";
    const std::string staging = backup + ".tmp";
    // Of the file itself when the save is a link to it: the link's own entry would show the new data afterwards.
    const std::string real = FileSystem::ResolveLinks(_path);
    // A hard link keeps the old file's data as the backup without copying it; the new file then replaces only the name.
    std::error_code ec;
    // A staging file left by an interrupted run would make create_hard_link fail, since it does
    // not replace an existing name.
    fs::remove(staging, ec);
    fs::create_hard_link(real, staging, ec);
    if (!ec && FileSystem::Rename(staging, backup)) {
        // After a failed write the backup already is this file, and renaming one link of a file onto another of the
        // same file does nothing: the staging name would stay behind.
        fs::remove(staging, ec);
        return;
    }
    // Reached when linking or renaming failed, for example on a file system without hard links.
    // The backup is then made by copying the bytes.
    fs::remove(staging, ec);
    std::string why = "it cannot be read";
    auto bytes = FileSystem::ReadFile(real);
    if (!bytes || !FileSystem::WriteFileAtomic(backup, *bytes, &why)) Log::Warning("save: could not keep a backup of " + _path + ": " + why);
}

// Returns a reference, so callers both read and set the state through it. Asking about a different
// path drops the earlier knowledge, so only the save file's path should be passed: asking about
// the backup would forget the state of the save.
AutoSaveController::FileState& AutoSaveController::StateOf(const std::string& _path) {
    if (_path != m_stateFile) {
        m_stateFile = _path;
        m_fileState = FileState::Unknown;
    }
    return m_fileState;
}

bool AutoSaveController::Write(const std::string& _path, const std::string& _bytes, std::string& _why) {
    if (m_writer) {
        // An injected writer reports only success or failure, so a fixed reason is set beforehand.
        // The caller reads it only on failure.
        _why = "the writer refused";
        return m_writer(_path, _bytes);
    }
    return FileSystem::WriteFileAtomic(_path, _bytes, &_why);
}

// The order protects the progress on disk: encode first, then deal with the old file, then write.
// An encoding failure therefore returns before any existing file is touched, and the state becomes
// Good only once the new file is written.
bool AutoSaveController::SaveAutoSaveFile(bool _encrypt) {
    try {
        const std::string dir = GetDirectoryPath();
        if (dir.empty()) return false;
        if (!FileSystem::CreateDirectories(dir)) {
            Log::Error("save: cannot create the folder " + dir);
            return false;
        }
        auto text = SaveDocument::Encode(m_gameManager, _encrypt);
        if (!text) {
            Log::Error("save: the record could not be enciphered");
            return false;
        }
        const std::string path = GetJSONFilePath();
        FileState& state = StateOf(path);
        if (FileSystem::Exists(path)) {
            if (state == FileState::Unknown) {
                // A file this run has not read yet (the store is used before LoadInfo): look before replacing it.
                auto old = FileSystem::ReadFile(path);
                // A save may have been written with or without encryption, so either form counts
                // as readable. The decoded records are discarded; only whether decoding works
                // matters here.
                const bool readable = old && (SaveDocument::Decode(*old, true) || SaveDocument::Decode(*old, false));
                state = readable ? FileState::Good : FileState::Unreadable;
            }
            if (state == FileState::Unreadable) {
                // Giving up here keeps the unreadable file. The state stays Unreadable, so the
                // next save tries again.
                if (!KeepUnreadable(path)) return false;
            } else {
                KeepBackup(path);
            }
        }
        if (std::string why; !Write(path, *text, why)) {
            Log::Error("save: writing " + path + " failed: " + why + "; the previous file is untouched");
            return false;
        }
        state = FileState::Good;
        engine::TraceLog::Post(engine::TraceEvent::SaveWritten, path);
        return true;
    } catch (const std::exception& _e) {
        Log::Error(std::string("save: writing failed: ") + _e.what());
        return false;
    }
}

bool AutoSaveController::ReplaceRecord(GameManager _record) {
    m_gameManager = std::move(_record);
    return SaveAutoSaveFile(true);
}

bool AutoSaveController::RemoveActualInfo(const std::vector<WorldInfo>& _worldInfoList) {
    const std::string path = GetJSONFilePath();
    if (path.empty()) return false;
    // Both files have to go: LoadInfo would bring the old progress back from a remaining backup.
    // If a deletion fails, the record in memory is left as it was.
    for (const std::string& file : {path, GetBackupFilePath()}) {
        if (FileSystem::Exists(file) && !FileSystem::DeleteFile(file)) {
            Log::Error("save: cannot delete " + file + "; progress was not reset");
            return false;
        }
    }
    // With both files gone LoadInfo takes its fresh-record path, which also sets the first-time
    // flag and writes the new file.
    m_gameManager = GameManager{};
    m_fileState = FileState::Unknown;
    return LoadInfo(_worldInfoList);
}

// ---- Stages ------------------------------------------------------------------------------------------------

const World* AutoSaveController::GetWorld(int _idworld) const {
    if (_idworld < 0 || static_cast<std::size_t>(_idworld) >= m_gameManager.m_worlds.size()) return nullptr;
    return &m_gameManager.m_worlds[static_cast<std::size_t>(_idworld)];
}

const std::vector<Stage>* AutoSaveController::GetStagesFromWorld(int _idworld) const {
    const World* w = GetWorld(_idworld);
    return w ? &w->m_stages : nullptr;
}

// Both indices are positions. The world is checked first, so a null answer does not tell which of
// the two was out of range.
const Stage* AutoSaveController::GetStageById(int _idworld, int _idstage) const {
    const World* w = GetWorld(_idworld);
    if (!w || _idstage < 0 || static_cast<std::size_t>(_idstage) >= w->m_stages.size()) return nullptr;
    return &w->m_stages[static_cast<std::size_t>(_idstage)];
}

// Gives the update methods a writable stage using the bounds checks of GetStageById. Casting away
// const is permitted because this method is not const, so the record it reaches is modifiable.
Stage* AutoSaveController::FindStage(int _idworld, int _idstage) {
    const Stage* s = GetStageById(_idworld, _idstage);
    if (!s)
        Log::Warning("save: stage (" + std::to_string(_idworld) + ", " + std::to_string(_idstage) + ") is not in the progress record");
    return const_cast<Stage*>(s);
}

// A stage outside the record answers false just like a locked one; GetStageById tells the two
// apart. The passed and feather queries work the same way.
bool AutoSaveController::GetStageUnlockInfo(int _idworld, int _idstage) const {
    const Stage* s = GetStageById(_idworld, _idstage);
    return s && s->unlock;
}

bool AutoSaveController::GetStagePassedInfo(int _idworld, int _idstage) const {
    const Stage* s = GetStageById(_idworld, _idstage);
    return s && s->passed;
}

bool AutoSaveController::GetStageCollectableInfo(int _idworld, int _idstage) const {
    const Stage* s = GetStageById(_idworld, _idstage);
    return s && s->collectable;
}

// The last step of the update methods. The change is already in the record by now, so false from
// here means it was not written, not that it was undone. Without `_saveFile` several changes can
// be gathered and written by one later save.
bool AutoSaveController::Finish(bool _saveFile) { return _saveFile ? SaveAutoSaveFile(true) : true; }

bool AutoSaveController::UpdateStageUnlockInfo(int _idworld, int _idstage, bool _value, bool _saveFile) {
    Stage* s = FindStage(_idworld, _idstage);
    if (!s) return false;
    // Tested before the flag is assigned: unlocking an already open stage again, as when an
    // earlier one is replayed, must not pull the mark back to it.
    if (!s->unlock) {
        m_gameManager.id_last_world = _idworld;
        m_gameManager.id_last_stage = _idstage;
    }
    s->unlock = _value;
    return Finish(_saveFile);
}

bool AutoSaveController::UnlockStageKeepingMark(int _idworld, int _idstage, bool _saveFile) {
    Stage* s = FindStage(_idworld, _idstage);
    if (!s) return false;
    s->unlock = true;
    return Finish(_saveFile);
}

bool AutoSaveController::UpdateStagePassedInfo(int _idworld, int _idstage, bool _value, bool _saveFile) {
    Stage* s = FindStage(_idworld, _idstage);
    if (!s) return false;
    s->passed = _value;
    return Finish(_saveFile);
}

bool AutoSaveController::UpdateStageCollectableInfo(int _idworld, int _idstage, bool _value, bool _saveFile) {
    Stage* s = FindStage(_idworld, _idstage);
    // A recorded feather stops the call here, which is what keeps the totals right: with a total
    // of 4 the first call gives 5, and repeating it leaves 5.
    if (!s || s->collectable) return false;
    s->collectable = _value;
    if (_value) {
        // GetWorld cannot return null here because FindStage has just found a stage in that world.
        // Every type other than History counts towards the second total.
        if (GetWorld(_idworld)->world_type == kHistory) Increment(m_gameManager.total_feathers);
        else Increment(m_gameManager.total_feathers_deruzebox);
    }
    return Finish(_saveFile);
}

// ---- Totals and flags --------------------------------------------------------------------------------------

bool AutoSaveController::UpdateReturnMapUnlock(bool _value, bool _saveFile) {
    m_gameManager.return_map_unlock = _value;
    return Finish(_saveFile);
}

namespace {
// Answers whether the flag was still open, not whether it changed: passing false to an unset flag
// also gives true. Callers combine it as "not open, or Finish", so a flag already set answers true
// without a write, and a later false cannot clear it.
bool OneWay(bool& _flag, bool _value) {
    if (_flag) return false;
    _flag = _value;
    return true;
}
}  // namespace

bool AutoSaveController::UpdateCompleteHistory(bool _value, bool _saveFile) {
    return !OneWay(m_gameManager.history_complete, _value) || Finish(_saveFile);
}

bool AutoSaveController::UpdateCongratsShow(bool _value, bool _saveFile) {
    return !OneWay(m_gameManager.congrats_has_showed, _value) || Finish(_saveFile);
}

bool AutoSaveController::UpdateComplete100x100(bool _value, bool _saveFile) {
    return !OneWay(m_gameManager.game_100x100_complete, _value) || Finish(_saveFile);
}

bool AutoSaveController::UpdateComplete100x100Show(bool _value, bool _saveFile) {
    return !OneWay(m_gameManager.game_100x100_complete_has_showed, _value) || Finish(_saveFile);
}

// ---- Options -----------------------------------------------------------------------------------------------

bool AutoSaveController::UpdateLanguageInfo(Language _language, bool _saveFile) {
    const int value = static_cast<int>(_language);
    // GetLanguage casts the stored number straight back to the enum, so only 0 to kLanguageCount -
    // 1 may get into the record.
    if (value < 0 || value >= kLanguageCount) {
        Log::Warning("save: language " + std::to_string(value) + " refused");
        return false;
    }
    m_gameManager.language = value;
    return Finish(_saveFile);
}

bool AutoSaveController::UpdateMusicVolumeInfo(float _volume, bool _saveFile) {
    // NaN has to be caught before the clamp: its comparisons are all false, so std::clamp would
    // hand it through to the record. Ordinary values are brought into range, 1.3 to 1 and -0.2 to
    // 0.
    if (std::isnan(_volume)) return false;
    m_gameManager.music_volume = std::clamp(_volume, 0.f, 1.f);
    return Finish(_saveFile);
}

bool AutoSaveController::UpdateSoundVolumeInfo(float _volume, bool _saveFile) {
    if (std::isnan(_volume)) return false;
    m_gameManager.sound_volume = std::clamp(_volume, 0.f, 1.f);
    return Finish(_saveFile);
}

// The accepted value stays in memory until some later call saves the record.
void AutoSaveController::SetControlType(int _type) {
    if (_type < 0 || _type >= kControlModeCount) {
        Log::Warning("save: control type " + std::to_string(_type) + " ignored");
        return;
    }
    m_gameManager.control_type = _type;
}

// ---- Photos ------------------------------------------------------------------------------------------------

const Photo* AutoSaveController::CreateNewPhoto(int _id) {
    if (_id < 0 || _id > kMaxPhotoId) {
        Log::Warning("save: photo id " + std::to_string(_id) + " refused");
        return nullptr;
    }
    // Photos are addressed by position: fill any gap so each record sits at the position of its id.
    auto& photos = m_gameManager.m_photos;
    while (photos.size() <= static_cast<std::size_t>(_id)) photos.emplace_back(static_cast<int>(photos.size()), false, false);
    return &photos[static_cast<std::size_t>(_id)];
}

const Photo* AutoSaveController::GetPhoto(int _id) {
    if (_id >= 0 && static_cast<std::size_t>(_id) < m_gameManager.m_photos.size()) return &m_gameManager.m_photos[static_cast<std::size_t>(_id)];
    return CreateNewPhoto(_id);
}

// Compares the stored ids instead of using the position, and unlike GetPhoto it creates nothing.
const Photo* AutoSaveController::GetPhotoById(int _id) const {
    for (const Photo& p : m_gameManager.m_photos)
        if (p.id == _id) return &p;
    return nullptr;
}

// Not const, because asking about an absent photo creates it through GetPhoto. An id that is
// refused answers false.
bool AutoSaveController::GetPhotoUnblock(int _id) {
    const Photo* p = GetPhoto(_id);
    return p && p->unblock;
}

bool AutoSaveController::GetPhotoSeen(int _id) {
    const Photo* p = GetPhoto(_id);
    return p && p->seen;
}

// Does not create the photo: with 3 in the list, id 3 answers false. Call GetPhoto or
// CreateNewPhoto first when it may be absent. UpdatePhotoSeen has the same rule.
bool AutoSaveController::UpdatePhotoUnblock(int _idphoto, bool _value, bool _saveFile) {
    if (_idphoto < 0 || static_cast<std::size_t>(_idphoto) >= m_gameManager.m_photos.size()) return false;
    m_gameManager.m_photos[static_cast<std::size_t>(_idphoto)].unblock = _value;
    return Finish(_saveFile);
}

bool AutoSaveController::UpdatePhotoSeen(int _idphoto, bool _value, bool _saveFile) {
    if (_idphoto < 0 || static_cast<std::size_t>(_idphoto) >= m_gameManager.m_photos.size()) return false;
    m_gameManager.m_photos[static_cast<std::size_t>(_idphoto)].seen = _value;
    return Finish(_saveFile);
}

}  // namespace ozla
