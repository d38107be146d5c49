/*
 * Holds the player's assist options and key bindings in one lazily made object and keeps them in a
 * JSON file in the auto-save directory. Current() builds the object and calls Load, which starts
 * from defaults, takes over a document only if Valid accepts it, then calls Apply. SetAssist
 * checks, stores, applies and saves. The game speed takes effect through a process-wide hold on
 * the time scale.
 */
#include "game/assist/game_settings.hpp"

#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"
#include "game/assist/safe_json_file.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/support/time_scale_holds.hpp"

namespace ozla {

namespace {

std::unique_ptr<GameSettings>& Instance() {
    static std::unique_ptr<GameSettings> s;
    return s;
}

// Game speed is one more holder of the time scale: a pause (0) still wins, a slower hint scale too.
// Never freed: it must outlive the holds' own table at exit.
TimeScaleHolds::Hold& SpeedHold() {
    static auto* hold = new TimeScaleHolds::Hold();
    return *hold;
}

// A missing key passes, since Load fills in its default. The contains test must come first:
// indexing a const json object with an absent key is not allowed.
bool IsBool(const nlohmann::json& _j, const char* _key) { return !_j.contains(_key) || _j[_key].is_boolean(); }

}  // namespace

GameSettings& GameSettings::Current() {
    auto& s = Instance();
    if (!s) {
        s = std::make_unique<GameSettings>();
        s->Load();
    }
    return *s;
}

void GameSettings::ResetForTesting() {
    Instance().reset();
    // The hold lives outside the instance, so resetting the instance alone would leave the old
    // speed in force.
    SpeedHold().Release();
}

std::string GameSettings::FilePath() const {
    const std::string dir = AutoSaveController::SharedInstance().GetDirectoryPath();
    return dir.empty() ? dir : dir + "/" + kFileName;
}

bool GameSettings::ValidSpeed(int _percent) { return _percent >= 50 && _percent <= 100 && _percent % 10 == 0; }

// A speed must be a JSON integer on an offered step: 80 passes, 85 and 80.0 do not. Bindings are
// tried out on a temporary KeyBindings, so checking changes no settings.
bool GameSettings::Valid(const nlohmann::json& _doc) {
    if (!_doc.is_object() || !_doc.contains("version") || _doc["version"] != kVersion) return false;
    const auto assist = _doc.value("assist", nlohmann::json::object());
    if (!assist.is_object()) return false;
    if (assist.contains("gameSpeed") && !(assist["gameSpeed"].is_number_integer() && ValidSpeed(assist["gameSpeed"].get<int>()))) return false;
    for (const char* key : {"widerWindows", "reducedMotion", "highContrast", "bestRunGhost"})
        if (!IsBool(assist, key)) return false;
    if (_doc.contains("bindings") && !KeyBindings().FromJson(_doc["bindings"])) return false;
    return true;
}

nlohmann::json GameSettings::ToJson() const {
    return {{"version", kVersion},
            {"assist",
             {{"gameSpeed", m_assist.m_GameSpeed},
              {"widerWindows", m_assist.m_WiderWindows},
              {"reducedMotion", m_assist.m_ReducedMotion},
              {"highContrast", m_assist.m_HighContrast},
              {"bestRunGhost", m_assist.m_BestRunGhost}}},
            {"bindings", m_bindings.ToJson()}};
}

void GameSettings::Load() {
    m_assist = {};
    m_bindings.RestoreDefaults();
    const std::string path = FilePath();
    if (!path.empty()) {
        if (auto doc = SafeJsonFile::Load(path, &GameSettings::Valid, "settings")) {
            const auto a = doc->value("assist", nlohmann::json::object());
            // Valid has already checked the types, so the fallbacks serve missing keys; each must
            // match its default in AssistOptions.
            m_assist.m_GameSpeed = a.value("gameSpeed", 100);
            m_assist.m_WiderWindows = a.value("widerWindows", false);
            m_assist.m_ReducedMotion = a.value("reducedMotion", false);
            m_assist.m_HighContrast = a.value("highContrast", false);
            m_assist.m_BestRunGhost = a.value("bestRunGhost", true);
            if (doc->contains("bindings")) m_bindings.FromJson((*doc)["bindings"]);
        }
    }
    m_loaded = true;
    Apply();
}

bool GameSettings::Save() const {
    const std::string path = FilePath();
    return !path.empty() && SafeJsonFile::Save(path, ToJson(), "settings");
}

// False has two meanings: a refused speed leaves the options as they were, while a failed save
// leaves the new ones already in force.
bool GameSettings::SetAssist(const AssistOptions& _options) {
    if (!ValidSpeed(_options.m_GameSpeed)) {
        engine::Log::Warning("settings: a game speed of " + std::to_string(_options.m_GameSpeed) + " % is not offered");
        return false;
    }
    m_assist = _options;
    Apply();
    return Save();
}

void GameSettings::Apply() const {
    // Full speed gives up the hold instead of holding 1; a speed of 80 holds 0.8.
    if (m_assist.m_GameSpeed >= 100) SpeedHold().Release();
    else SpeedHold().Set(SpeedFactor());
}

}  // namespace ozla
