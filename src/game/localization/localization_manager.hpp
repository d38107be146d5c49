#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/shared/observer.hpp"
#include "game/localization/localization_table.hpp"
#include "game/shared/shared_types.hpp"

namespace ozla {

/// Picks the language, loads its table, answers text lookups and tells the registered observers when a new table
/// is in. Shared instance on a persistent entity; the loading screen waits for `m_IsReady`.
///
/// A table that cannot be read or parsed never costs the table in use: it stays, and the manager's language goes
/// back to the one of that table. With no table at all it falls back to the English one.
class LocalizationManager : public engine::Behaviour {
public:
    static LocalizationManager* sharedInstance;

    bool m_IsReady = false;
    std::unique_ptr<Localization> m_localization;
    std::string m_filePath;
    std::string m_fileExtension = ".json";
    std::string m_ActualIdioma;
    std::string m_file;
    Language m_defaultLanguage = Language::en;
    std::vector<engine::Ref<Observer>> m_observers;

    LocalizationManager();

    /// A language asked for on the command line: it wins over the saved choice for this run and is not stored.
    static void SetLanguageOverride(std::optional<Language> _language);

    /// Chooses the language from the device language, stores it (rewriting the save file) and loads its table.
    void LoadLocalizedTextFromSystem();
    /// Loads the table of `_language` and stores the choice (rewriting the save file). Values outside the
    /// enumeration load English.
    void LoadLocalizedTextFromOptions(Language _language);
    void LoadLocalizedTextFromOptions(int _language) { LoadLocalizedTextFromOptions(static_cast<Language>(_language)); }

    /// The text at item `_item` of group `_group`, or "$$<group>_<item>_<key>$$" when there is none.
    std::string GetLocalizedValue(int _group, int _item, const std::string& _key) const;
    /// The text of the first item keyed `_key` in group `_group`; "" for an empty key; "$$<group>__<key>$$" when missing.
    std::string GetLocalizedValueByKey(int _group, const std::string& _key) const;
    /// The table's own text of `_key` in group `_group`, without a copy; null when there is none.
    const std::string* FindLocalizedValueByKey(int _group, const std::string& _key) const;

    Language GetActualLanguage() const { return m_defaultLanguage; }
    /// Why no table at all could be loaded (English included), or "" while a table is in use or a load is pending.
    const std::string& loadFailure() const { return m_loadFailure; }
    bool GetReady() const { return m_IsReady; }

    /// Registers an observer (once); it is told of every table loaded from now on, in registration order.
    void AddObserver(Observer* _item);
    void RemoveObserver(Observer* _item);
    /// Calls OnNotify on every live registered observer.
    void NotifyObservers();

    /// Reads and parses `m_file` at once. False when either fails (the table in use, if any, stays).
    bool LoadFile();
    /// The same as a frame routine, for asset folders given as URLs (the phone's packaged assets).
    engine::Routine LoadFileAndroid();

    /// Loads through the frame routine instead of LoadFile (the phone does; tests switch it on elsewhere).
    bool m_loadWithRoutine = false;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Sets the current language fields (stem, file address) for `_language`.
    void SelectLanguage(Language _language);
    void Load();
    // Parses `_text` as the table of `_file`; on success adopts it, else logs and keeps what is there.
    bool AdoptTable(const std::string& _text, const std::string& _file, Language _language);
    // After a failed load: go back to the language of the table in use, or try English when there is none.
    // Answers true when English should now be tried.
    bool RecoverFromFailedLoad();

    // After the last attempt of a load: with no table in use, the game has no texts at all.
    void NoteOutcome();

    Language m_tableLanguage = Language::en;  // language of m_localization
    std::string m_lastError;                  // the file and reason of the last failed read or parse
    std::string m_loadFailure;
    bool m_routinePending = false;            // a routine load asked for while inactive (during Awake)
};

}  // namespace ozla
