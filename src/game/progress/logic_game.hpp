#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "game/progress/player_stats.hpp"

namespace ozla {

class Player;
class DeathMovement;

/// The running game's persistent component: the live player and death effect, lives, and the scene
/// stepping of the stand-alone and level-design set-ups. Shared instance; persists across scene loads.
class LogicGame : public engine::Behaviour {
public:
    static LogicGame* SharedInstance;

    bool m_LevelDesign = false;
    ozla::PlayerStats m_playerStats;
    engine::Ref<Player> m_Player;
    engine::Ref<DeathMovement> m_DeathMovement;
    int m_Lives = 0;
    std::string m_ActualScene;
    int m_InitLives = 3;
    bool m_hasContinue = true;
    int m_world = 0;
    int m_level = 0;

    const ozla::PlayerStats& PlayerStats() const { return m_playerStats; }
    int World() const { return m_world; }
    int Level() const { return m_level; }

    /// Loads the scene whose build index follows the active scene's.
    void NextScene();
    /// Quits the application.
    void BackButton();
    void GoMainMenu();
    void GoContinue();
    engine::Routine GoToMainMenuCorrutine(float _Time);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ozla
