/*
 * Keeps the lives and the scene name of the run and turns menu and continue requests into scene
 * loads. Awake claims the shared slot before it sets any state, and OnDestroy gives the slot back.
 * Loads are asked of the engine's scene manager, either at once or after a wait in a routine.
 */
#include "game/progress/logic_game.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/screen.hpp"
#include "game/support/shared_instance.hpp"

namespace ozla {

LogicGame* LogicGame::SharedInstance = nullptr;

void LogicGame::Awake() {
    engine::Engine* e = engine::Engine::Current();
    // An instance that fails the claim stops here, with lives and scene name still at their
    // defaults.
    if (!ClaimSharedInstance(SharedInstance, *this)) return;
    m_Lives = m_InitLives;
    if (engine::Scene* s = e->scenes().GetActiveScene()) m_ActualScene = s->name();
}

void LogicGame::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

void LogicGame::NextScene() {
    engine::Engine* e = engine::Engine::Current();
    engine::Scene* active = e->scenes().GetActiveScene();
    // With build index 2 active this asks for 3; without an active scene nothing is loaded.
    if (active) e->scenes().LoadScene(active->buildIndex() + 1);
}

void LogicGame::BackButton() { engine::Application::Quit(); }

void LogicGame::GoMainMenu() {
    m_Lives = m_InitLives;
    m_world = m_level = 0;
    m_ActualScene = "MainMenu";
    StartRoutine(GoToMainMenuCorrutine(1.f));
}

void LogicGame::GoContinue() {
    engine::Engine* e = engine::Engine::Current();
    if (m_LevelDesign) {
        if (engine::Scene* s = e->scenes().GetActiveScene()) e->scenes().LoadScene(s->buildIndex());
    } else if (!m_hasContinue) {
        GoMainMenu();
    } else {
        m_ActualScene = "Continue";
        e->scenes().LoadScene("Continue");
    }
}

engine::Routine LogicGame::GoToMainMenuCorrutine(float _Time) {
    // Unscaled time lets the wait finish even while the time scale is 0.
    const double end = engine::Time::unscaledTime() + _Time;
    while (engine::Time::unscaledTime() < end) co_await engine::NextFrame{};
    engine::Engine::Current()->scenes().LoadScene("MainMenu");
}

}  // namespace ozla
