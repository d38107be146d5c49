#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/progress/game_manager.hpp"
#include "game/shared/shared_types.hpp"
#include "game/progress/world_info.hpp"

namespace ozla {

/// The progress store: owns the saved record for the whole run, answers every progress question, applies every change
/// and rewrites the save file when asked. Main thread only.
///
/// Update operations with `_saveFile` answer, when the change was applied, the result of SaveAutoSaveFile(true) if
/// `_saveFile` is set, else true; they answer false and change nothing when an index lies outside the record.
///
/// The file is written atomically and the previous good file is kept as "autosave.json.bak". A file that cannot be read
/// is never overwritten: the backup is tried, and the unreadable file is kept as "autosave.json.corrupt-<time>".
/// A file that reads but lacks whole parts of a save (an empty document, no worlds) is treated the same way: it is
/// kept aside, the backup is left alone and used when it is whole, else the repaired record is played on.
class AutoSaveController {
public:
    static constexpr const char* m_DirectoryName = ".OZLA";
    static constexpr const char* m_JSONFileName = "autosave.json";

    /// Writes `_bytes` as the whole file `_path` or answers false; the store's seam for failure tests.
    using FileWriter = std::function<bool(const std::string& _path, const std::string& _bytes)>;

    /// The one store of the game. It takes its folder from the current engine's data folder at each use.
    static AutoSaveController& SharedInstance();

    /// A store with an empty record. `_dataFolder` empty: the current engine's data folder.
    explicit AutoSaveController(std::string _dataFolder = {});

    /// The data folder joined with ".OZLA"; empty (and logged) when there is no data folder.
    std::string GetDirectoryPath() const;
    /// The save file's path; empty when there is no data folder.
    std::string GetJSONFilePath() const;
    /// The backup kept from the previous good write.
    std::string GetBackupFilePath() const;
    /// Uses `_dataFolder` from now on (empty: the engine's again).
    void SetDataFolder(std::string _dataFolder);
    /// Replaces the atomic file writer (tests inject failures); an empty function restores the default.
    void SetFileWriterForTesting(FileWriter _writer);

    /// A save file has been read successfully in this run.
    bool isLoaded() const { return m_Loaded; }
    /// The record was built afresh in this run.
    bool IsFirstTime() const { return m_isFirstTime; }
    void SetIsFirstTime(bool _value) { m_isFirstTime = _value; }
    /// The record, for reading.
    const GameManager& gameManager() const { return m_gameManager; }

    // ---- Loading and saving ----
    /// Loads the save (or its backup) and brings it up to the catalogue, or builds and writes a fresh record.
    /// False when no saved progress could be read (a fresh record is then in use).
    bool LoadInfo(const std::vector<WorldInfo>& _worldInfoList);
    /// Builds a fresh record from the catalogue and writes it.
    bool AuxLoadInfo(const std::vector<WorldInfo>& _worldInfoList);
    /// Adds the worlds and stages the catalogue gained, re-copies the world types, clamps the last-unlocked mark, writes.
    bool CheckLoadInfo(const std::vector<WorldInfo>& _worldInfoList);
    /// Reads the save file into the record; false (record unchanged) when it is absent or unreadable.
    bool LoadAutoSaveFile(bool _decrypt);
    /// Writes the record to the save file; false on failure (the record stays as it is).
    bool SaveAutoSaveFile(bool _encrypt);
    /// Replaces the record with `_record` and writes it, keeping the previous file as the backup (or setting an
    /// unreadable one aside). False when the write fails; the record is replaced either way.
    bool ReplaceRecord(GameManager _record);
    /// Deletes all progress and options (file and backup included) and starts afresh.
    bool RemoveActualInfo(const std::vector<WorldInfo>& _worldInfoList);

    // ---- Stages ----
    /// The world at `_idworld`, or null outside the record. Valid until the record changes shape.
    const World* GetWorld(int _idworld) const;
    /// Its stage list, or null outside the record.
    const std::vector<Stage>* GetStagesFromWorld(int _idworld) const;
    /// The stage, or null when either index lies outside the record.
    const Stage* GetStageById(int _idworld, int _idstage) const;
    /// Stage flags; false (and logged) outside the record.
    bool GetStageUnlockInfo(int _idworld, int _idstage) const;
    bool GetStagePassedInfo(int _idworld, int _idstage) const;
    bool GetStageCollectableInfo(int _idworld, int _idstage) const;
    /// Unlocks; the first unlock of a stage makes it the last-unlocked mark.
    bool UpdateStageUnlockInfo(int _idworld, int _idstage, bool _value, bool _saveFile);
    /// Unlocks a stage that a screen opens by itself rather than play reaching it (the first extra stage of each
    /// world); the last-unlocked mark stays where the player's progress put it.
    bool UnlockStageKeepingMark(int _idworld, int _idstage, bool _saveFile);
    bool UpdateStagePassedInfo(int _idworld, int _idstage, bool _value, bool _saveFile);
    /// Records the feather; counts it once for its kind of world. False when it was already recorded.
    bool UpdateStageCollectableInfo(int _idworld, int _idstage, bool _value, bool _saveFile);

    // ---- Totals and flags ----
    int GetLastWorld() const { return m_gameManager.id_last_world; }
    int GetLastStage() const { return m_gameManager.id_last_stage; }
    int GetTotalFeathers() const { return m_gameManager.total_feathers; }
    int GetTotalFeathersDeruzeBox() const { return m_gameManager.total_feathers_deruzebox; }
    bool GetReturnMapUnlock() const { return m_gameManager.return_map_unlock; }
    bool GetHistoryComplete() const { return m_gameManager.history_complete; }
    bool GetCongratsHasShowed() const { return m_gameManager.congrats_has_showed; }
    bool GetGame100x100Complete() const { return m_gameManager.game_100x100_complete; }
    bool GetGame100x100CompleteShowed() const { return m_gameManager.game_100x100_complete_has_showed; }
    bool UpdateReturnMapUnlock(bool _value, bool _saveFile);
    /// One-way flags: once true they stay true and the call answers true without writing.
    bool UpdateCompleteHistory(bool _value, bool _saveFile);
    bool UpdateCongratsShow(bool _value, bool _saveFile);
    bool UpdateComplete100x100(bool _value, bool _saveFile);
    bool UpdateComplete100x100Show(bool _value, bool _saveFile);

    // ---- Options ----
    Language GetLanguage() const { return static_cast<Language>(m_gameManager.language); }
    /// False for a value that is no language.
    bool UpdateLanguageInfo(Language _language, bool _saveFile);
    float GetMusicVolume() const { return m_gameManager.music_volume; }
    float GetSoundVolume() const { return m_gameManager.sound_volume; }
    /// Volumes are clamped to 0-1; NaN is refused.
    bool UpdateMusicVolumeInfo(float _volume, bool _saveFile);
    bool UpdateSoundVolumeInfo(float _volume, bool _saveFile);
    int GetControlType() const { return m_gameManager.control_type; }
    /// Sets the control mode without writing; a value that is no mode is ignored (and logged).
    void SetControlType(int _type);

    // ---- Photos ----
    /// The photo at position `_id`, created (with any missing lower ids) when absent; null for ids outside 0..kMaxPhotoId.
    /// Valid until the photo list grows.
    const Photo* GetPhoto(int _id);
    /// The photo with that id, created at its position (with any missing lower ids) when absent; no write.
    const Photo* CreateNewPhoto(int _id);
    /// The first photo whose id is `_id`, or null.
    const Photo* GetPhotoById(int _id) const;
    bool GetPhotoUnblock(int _id);
    bool GetPhotoSeen(int _id);
    /// False when there is no photo at that position.
    bool UpdatePhotoUnblock(int _idphoto, bool _value, bool _saveFile);
    bool UpdatePhotoSeen(int _idphoto, bool _value, bool _saveFile);

private:
    // What the store knows about the file on disk, so it never overwrites one it could not read.
    enum class FileState { Unknown, Good, Unreadable };

    Stage* FindStage(int _idworld, int _idstage);
    bool Finish(bool _saveFile);
    bool TryLoadFrom(const std::string& _path, std::string* _why, bool _decrypt);
    bool KeepUnreadable(const std::string& _path);
    // After reading a save that lacked whole parts: sets it aside and takes the backup when that is whole.
    void SetAsideIncomplete(const std::string& _path, const std::string& _backup);
    void KeepBackup(const std::string& _path);
    bool Write(const std::string& _path, const std::string& _bytes, std::string& _why);

    // The state describes m_stateFile only; a store whose folder moves (another engine, SetDataFolder) starts over.
    FileState& StateOf(const std::string& _path);

    std::string m_dataFolder;
    FileWriter m_writer;
    FileState m_fileState = FileState::Unknown;
    std::string m_stateFile;

    bool m_Loaded = false;
    bool m_lastReadLostParts = false;  // the last successful read repaired missing members, not only values
    GameManager m_gameManager;
    bool m_isFirstTime = false;
};

}  // namespace ozla
