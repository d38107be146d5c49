/*
 * Takes a language choice through to text on screen: the choice sets a file stem, the file is read
 * and parsed, the new table replaces the old one, and then the observers are told. The load runs
 * either at once or in a frame routine, and both ways share AdoptTable, RecoverFromFailedLoad and
 * NoteOutcome. m_defaultLanguage is the language asked for and m_tableLanguage the one held; a
 * failed load with a table in use brings the first back to the second. Lookups read the held table
 * and answer a visible "$$" marker for a missing text.
 */
#include "game/localization/localization_manager.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"
#include "engine/platform/screen.hpp"
#include "game/localization/language_files.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/support/our_maths.hpp"
#include "game/support/shared_instance.hpp"

namespace ozla {

LocalizationManager* LocalizationManager::sharedInstance = nullptr;

namespace {
// Static so that it can be set before a manager exists. Awake is its one reader, so a later change
// does not touch a manager that is already awake.
std::optional<Language> g_languageOverride;
}

void LocalizationManager::SetLanguageOverride(std::optional<Language> _language) { g_languageOverride = _language; }

namespace {

// Keeps a badly damaged table from flooding the log: of 50 warnings, 20 are printed and one more
// line counts the other 30.
constexpr std::size_t kMaxWarningsLogged = 20;

// Whole text of a table address: a plain path, a "file://" URL, or the packaged-assets form
// "jar:file://…!assets/<relative>", which reads <relative> from the engine's asset folder.
std::optional<std::string> ReadTableText(const std::string& _address, std::string& _why) {
    std::string path = _address;
    if (_address.rfind("jar:", 0) == 0) {
        const std::size_t bang = _address.find("!assets/");
        engine::Engine* engine = engine::Engine::Current();
        if (bang == std::string::npos || !engine) {
            _why = "no loader for this address";
            return std::nullopt;
        }
        path = engine->files().AssetFile(_address.substr(bang + 8));
    } else if (_address.find("://") != std::string::npos && !engine::FileSystem::UrlToPath(_address)) {
        _why = "no loader for this address";
        return std::nullopt;
    }
    auto text = engine::FileSystem::ReadFile(path);
    if (!text) _why = "the file cannot be read";
    return text;
}

}  // namespace

LocalizationManager::LocalizationManager() {
    // The tables live in their own folder under the asset folder base.
    m_filePath = OurMaths::streamingAssetsPath() + "localization/";
    m_loadWithRoutine = engine::Application::isMobilePlatform();
}

void LocalizationManager::Awake() {
    // An instance whose claim fails stops here, before it reads the store or starts a load.
    if (!ClaimSharedInstance(sharedInstance, *this)) return;
    m_observers.clear();

    const AutoSaveController& store = AutoSaveController::SharedInstance();
    if (store.IsFirstTime()) {
        LoadLocalizedTextFromSystem();
    } else if (g_languageOverride) {
        // Goes straight to SelectLanguage and Load, because the LoadLocalizedText calls would also
        // store the language.
        SelectLanguage(*g_languageOverride);
        Load();
    } else {
        LoadLocalizedTextFromOptions(store.GetLanguage());
    }
}

void LocalizationManager::OnEnable() {
    if (!m_routinePending) return;
    // Cleared before the start, so disabling and enabling the behaviour again does not repeat the
    // load.
    m_routinePending = false;
    StartRoutine(LoadFileAndroid());
}

void LocalizationManager::OnDestroy() {
    // The pointer is cleared by its holder alone; a rejected duplicate that is destroyed must not
    // unhook the manager in use.
    if (sharedInstance == this) sharedInstance = nullptr;
}

void LocalizationManager::SelectLanguage(Language _language) {
    // Both fields go through the same fallback, so they agree even for an unknown value: en with
    // "localization_en". m_file is not touched here; callers rebuild it from the new stem.
    m_defaultLanguage = TableLanguage(_language);
    m_ActualIdioma = LanguageFileStem(_language);
}

namespace {

// Stores the language choice. A store that has neither read nor built its record yet would write an empty record
// over the player's save, so the choice then stays in memory only.
void StoreLanguage(Language _language) {
    AutoSaveController& store = AutoSaveController::SharedInstance();
    const bool storeReady = store.isLoaded() || store.IsFirstTime();
    if (!storeReady) engine::Log::Warning("localization: the progress store is not loaded yet; the language is not written");
    store.UpdateLanguageInfo(_language, storeReady);
}

}  // namespace

void LocalizationManager::LoadLocalizedTextFromSystem() {
    // Has to come before the store call, which passes on the m_defaultLanguage set here. A device
    // reporting "pt_BR" therefore stores en.
    SelectLanguage(LanguageFromDeviceCode(engine::Application::systemLanguage()));
    StoreLanguage(m_defaultLanguage);
    Load();
}

void LocalizationManager::LoadLocalizedTextFromOptions(Language _language) {
    SelectLanguage(_language);
    // Stored before the load, and recovery changes only the manager's own fields, so a failing
    // table leaves the stored choice as it is.
    StoreLanguage(_language);
    Load();
}

void LocalizationManager::Load() {
    m_file = m_filePath + m_ActualIdioma + m_fileExtension;
    if (m_loadWithRoutine) {
        // During Awake a behaviour cannot run routines yet; OnEnable follows at once and starts it.
        if (!isActiveAndEnabled()) {
            m_routinePending = true;
            return;
        }
        StartRoutine(LoadFileAndroid());
        return;
    }
    // The second LoadFile runs only when recovery answers true, by which time m_file already names
    // the English table. Observers are told once per successful load, whichever attempt brought
    // it.
    if (LoadFile()) {
        NotifyObservers();
    } else if (RecoverFromFailedLoad() && LoadFile()) {
        NotifyObservers();
    }
    NoteOutcome();
}

void LocalizationManager::NoteOutcome() {
    // m_lastError may describe a failure that was recovered from, such as an unreadable French
    // file before English loaded. It counts as the load failure only when no table is held.
    m_loadFailure = m_localization ? std::string() : m_lastError;
    if (!m_loadFailure.empty()) engine::Log::Error("localization: no language table could be loaded; " + m_loadFailure);
}

bool LocalizationManager::LoadFile() {
    std::string why;
    auto text = ReadTableText(m_file, why);
    if (!text) {
        m_lastError = "'" + m_file + "': " + why;
        engine::Log::Error("localization: cannot load " + m_lastError);
        // A failed read keeps the manager ready while an older table can still answer; on a first
        // load it stays not ready.
        m_IsReady = m_localization != nullptr;
        return false;
    }
    return AdoptTable(*text, m_file, m_defaultLanguage);
}

engine::Routine LocalizationManager::LoadFileAndroid() {
    // What this load is for; a later language change may move the fields on while it waits.
    const std::string file = m_file;
    const Language language = m_defaultLanguage;
    std::string why;
    // The whole text is read here, before the wait. For a URL, adopting the table and telling the
    // observers move to a later frame; a plain path goes on without waiting.
    std::optional<std::string> text = ReadTableText(file, why);
    if (file.find("://") != std::string::npos) co_await engine::NextFrame{};  // a request answers on a later frame

    bool loaded = false;
    if (text) loaded = AdoptTable(*text, file, language);
    else engine::Log::Error("localization: cannot load " + (m_lastError = "'" + file + "': " + why));
    // A failed read and a failed parse both arrive here for the single retry. If English fails as
    // well, loaded stays false and NoteOutcome reports the last reason.
    if (!loaded && RecoverFromFailedLoad()) {
        m_file = m_filePath + m_ActualIdioma + m_fileExtension;
        if (auto fallback = ReadTableText(m_file, why)) loaded = AdoptTable(*fallback, m_file, m_defaultLanguage);
        else engine::Log::Error("localization: cannot load " + (m_lastError = "'" + m_file + "': " + why));
    }
    if (loaded) NotifyObservers();
    NoteOutcome();
}

bool LocalizationManager::AdoptTable(const std::string& _text, const std::string& _file, Language _language) {
    // Parsed into a separate table, so a failure leaves the held table, its language and m_file as
    // they were.
    auto table = std::make_unique<Localization>();
    std::string why;
    std::vector<std::string> warnings;
    if (!ParseLocalization(_text, *table, &why, &warnings)) {
        m_lastError = "'" + _file + "' is not a table: " + why;
        engine::Log::Error("localization: " + m_lastError);
        m_IsReady = m_localization != nullptr;
        return false;
    }
    for (std::size_t i = 0; i < warnings.size() && i < kMaxWarningsLogged; ++i)
        engine::Log::Warning("localization: '" + _file + "' " + warnings[i]);
    if (warnings.size() > kMaxWarningsLogged)
        engine::Log::Warning("localization: '" + _file + "' has " + std::to_string(warnings.size() - kMaxWarningsLogged) +
                             " more malformed entries");

    // Pointers from FindLocalizedValueByKey lead into the table emptied here, so callers must not
    // keep them across a load.
    if (m_localization) m_localization->Clear();
    m_localization = std::move(table);
    m_tableLanguage = _language;
    // Selected again because the fields may have moved on while a routine waited; from here they
    // describe the table just adopted.
    SelectLanguage(_language);
    m_file = _file;
    m_IsReady = true;
    return true;
}

bool LocalizationManager::RecoverFromFailedLoad() {
    // With French in use and Italian failing, the fields return to "localization_fr" and false
    // ends the attempt, since a usable table is already there.
    if (m_localization) {
        engine::Log::Warning(std::string("localization: keeping the ") + LanguageFileStem(m_tableLanguage) + " table");
        SelectLanguage(m_tableLanguage);
        m_file = m_filePath + m_ActualIdioma + m_fileExtension;
        return false;
    }
    // English itself has just failed, so there is nothing left to try; answering true would only
    // read the same file again.
    if (m_defaultLanguage == Language::en) return false;
    engine::Log::Warning("localization: falling back to the English table");
    SelectLanguage(Language::en);
    m_file = m_filePath + m_ActualIdioma + m_fileExtension;
    return true;
}

std::string LocalizationManager::GetLocalizedValue(int _group, int _item, const std::string& _key) const {
    // The position alone decides; `_key` appears only in the marker, as in "$$3_7_jump$$" for
    // group 3, item 7. An item found with an empty value gives the empty text, not a marker.
    if (m_localization)
        if (const LocalizationData* group = m_localization->GroupAt(_group))
            if (const LocalizationDataItem* item = group->ItemAt(_item)) return item->value;
    return "$$" + std::to_string(_group) + "_" + std::to_string(_item) + "_" + _key + "$$";
}

std::string LocalizationManager::GetLocalizedValueByKey(int _group, const std::string& _key) const {
    if (_key.empty()) return {};
    if (const std::string* value = FindLocalizedValueByKey(_group, _key)) return *value;
    // The double underscore stands where the item number would be, which tells a failed key
    // lookup, "$$3__jump$$", from a failed position lookup.
    return "$$" + std::to_string(_group) + "__" + _key + "$$";
}

const std::string* LocalizationManager::FindLocalizedValueByKey(int _group, const std::string& _key) const {
    if (_key.empty() || !m_localization) return nullptr;
    if (const LocalizationData* group = m_localization->GroupAt(_group))
        if (const LocalizationDataItem* item = group->FindKey(_key)) return &item->value;
    return nullptr;
}

void LocalizationManager::AddObserver(Observer* _item) {
    if (!_item) return;
    // The address alone is not enough: a new observer may occupy the memory of a destroyed one,
    // and that dead entry must not block its registration.
    for (const auto& ref : m_observers)
        if (ref.Raw() == _item && ref.get()) return;
    m_observers.emplace_back(_item);
}

void LocalizationManager::RemoveObserver(Observer* _item) {
    // Compared by identity: an observer leaving from its OnDestroy already reads as gone.
    std::erase_if(m_observers, [_item](const engine::Ref<Observer>& _ref) { return _ref.Raw() == _item || !_ref.get(); });
}

void LocalizationManager::NotifyObservers() {
    // A snapshot, since observers may register or leave while they refresh.
    const std::vector<engine::Ref<Observer>> observers = m_observers;
    // Each entry is checked when its turn comes, so an observer destroyed by an earlier OnNotify
    // is skipped. One that only unregistered during the pass is still called, and one added during
    // it waits for the next table.
    for (const auto& ref : observers)
        if (Observer* observer = ref.get()) observer->OnNotify();
    std::erase_if(m_observers, [](const engine::Ref<Observer>& _ref) { return !_ref.get(); });
}

}  // namespace ozla
