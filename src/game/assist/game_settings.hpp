#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "game/assist/key_bindings.hpp"

namespace ozla {

/// Tools that fit the game to the player's hands and eyes. None of them is recorded in the progress.
struct AssistOptions {
    /// The whole game's speed in percent: 100, 90, 80, 70, 60 or 50.
    int m_GameSpeed = 100;
    /// The late jump and the remembered tap last 1.5 times as long.
    bool m_WiderWindows = false;
    /// Screen sweeps become short fades; nothing flashes.
    bool m_ReducedMotion = false;
    /// Pits, traps and the feather are outlined.
    bool m_HighContrast = false;
    /// On a retry of a passed stage, the ghost of the best run plays alongside.
    bool m_BestRunGhost = true;

    bool operator==(const AssistOptions&) const = default;
};

/// The player's settings beside the save (never inside it): assist options and key bindings, in "settings.json"
/// of the save's folder, written safely and checked on load (a damaged file is set aside and defaults used).
class GameSettings {
public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr int kVersion = 1;

    /// The settings of the running game, read from the engine's data folder on first use.
    static GameSettings& Current();
    /// Forgets the loaded settings (tests, a data folder switched), so the next Current() reads the file again.
    static void ResetForTesting();

    /// Reads the file (defaults when there is none or it is damaged) and applies the options.
    void Load();
    /// Writes the file; false (logged) when it could not be written.
    bool Save() const;
    std::string FilePath() const;

    const AssistOptions& assist() const { return m_assist; }
    const KeyBindings& bindings() const { return m_bindings; }
    /// Changes the options, applies them and saves; a speed outside the offered steps is refused.
    bool SetAssist(const AssistOptions& _options);
    /// Edits the bindings in place; call SaveBindings afterwards.
    KeyBindings& EditBindings() { return m_bindings; }
    bool SaveBindings() const { return Save(); }

    /// The multiplier of the late-jump and remembered-tap windows.
    float WindowFactor() const { return m_assist.m_WiderWindows ? 1.5f : 1.f; }
    float SpeedFactor() const { return static_cast<float>(m_assist.m_GameSpeed) / 100.f; }

    static bool ValidSpeed(int _percent);
    static bool Valid(const nlohmann::json& _doc);
    nlohmann::json ToJson() const;

private:
    void Apply() const;

    AssistOptions m_assist;
    KeyBindings m_bindings;
    bool m_loaded = false;
};

}  // namespace ozla
