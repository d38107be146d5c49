/*
 * Takes the game from the loading screen to its first scene. Start loads the managers' scene on
 * top of this one, and its loaded event starts LoadNewScene, which polls the ready flags every
 * frame. Once all are set it loads build index 1 and unloads both the managers' scene and the
 * loading screen. A failed language table, a timeout or a first scene that will not load leads to
 * GiveUp instead, which shows the reason and quits.
 */
#include "game/progress/loading_screen_controller.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/music_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/localization/localization_manager.hpp"

namespace ozla {

namespace {
constexpr const char* kManagersScene = "ThingsToLoad";
}

float LoadingScreenController::Progress() const {
    // Each flag adds a quarter, so two ready managers give 0.5. As UpdateFlags always sets
    // l_Flag1, the value is at least 0.25 after its first call.
    return (static_cast<float>(l_Flag1) + static_cast<float>(l_Flag2) + static_cast<float>(l_Flag3) + static_cast<float>(l_Flag4)) / 4.f;
}

void LoadingScreenController::Start() {
    engine::SceneManager& sm = engine::Engine::Current()->scenes();
    // Registered before the load is requested, so the event cannot be missed. The Ref lets the
    // callback notice that this component is gone.
    m_listenerToken = sm.AddSceneLoadedListener([self = engine::Ref<LoadingScreenController>(this)](engine::Scene& _scene, engine::LoadSceneMode) {
        LoadingScreenController* me = self.get();
        if (!me || _scene.name() != kManagersScene) return;
        engine::Engine::Current()->scenes().RemoveSceneLoadedListener(me->m_listenerToken);
        // Zero means no listener is registered, which keeps OnDestroy from removing it a second
        // time.
        me->m_listenerToken = 0;
        me->StartRoutine(me->LoadNewScene());
    });
    sm.LoadSceneAsync(kManagersScene, engine::LoadSceneMode::Additive);
    engine::Application::SetTargetFrameRate(60);
}

void LoadingScreenController::OnDestroy() {
    if (m_listenerToken != 0)
        if (engine::Engine* e = engine::Engine::Current()) e->scenes().RemoveSceneLoadedListener(m_listenerToken);
    m_listenerToken = 0;
}

bool LoadingScreenController::UpdateFlags() {
    // This build has no shadow system to wait for.
    l_Flag1 = true;
    // A manager that does not exist counts as ready; otherwise the wait could only end in the
    // timeout.
    l_Flag2 = !LocalizationManager::sharedInstance || LocalizationManager::sharedInstance->m_IsReady;
    l_Flag3 = !SoundManager::SharedInstance || SoundManager::SharedInstance->m_Loaded;
    l_Flag4 = !MusicManager::sharedInstance || MusicManager::sharedInstance->m_Loaded;
    return l_Flag2 && l_Flag3 && l_Flag4;
}

std::string LoadingScreenController::MissingManagers(bool _timedOut) const {
    // A failed language table is final, so it is reported without waiting for the timeout. Slow
    // sounds or music are reported only after it. An empty result means keep waiting.
    if (LocalizationManager::sharedInstance && !LocalizationManager::sharedInstance->loadFailure().empty())
        return "no language table could be loaded (" + LocalizationManager::sharedInstance->loadFailure() + ")";
    if (!_timedOut) return {};
    std::string missing;
    const auto add = [&](bool _ready, const char* _what) {
        if (!_ready) missing += (missing.empty() ? "" : ", ") + std::string(_what);
    };
    add(l_Flag2, "the language table");
    add(l_Flag3, "the sounds");
    add(l_Flag4, "the music");
    return missing + " did not load within " + std::to_string(static_cast<int>(kReadyTimeout)) + " s";
}

// The text is taken by value because the routine outlives the call that starts it; the copy lives
// in the routine's own frame.
engine::Routine LoadingScreenController::GiveUp(std::string _why) {
    m_problem = _why;
    engine::Log::Error("loading screen: the game cannot start: " + _why);
    engine::Application::ReportFailure(_why);
    engine::Engine* engine = engine::Engine::Current();
    // Without a display nobody could read the message or press a key, so the game quits at once.
    if (engine->config().headless) {
        engine::Application::Quit();
        co_return;
    }
    // Built here rather than in the scene file: the message must show even when the game's texts are gone.
    engine::Entity* canvas = engine->CreateEntity("Problem");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::Entity* label = engine->CreateEntity("Problem text");
    label->transform().SetParent(&canvas->transform(), false);
    auto* rect = label->AddComponent<engine::RectTransform>();
    // With anchors at 0.1 and 0.9 and zero offsets, the label fills the middle 80% of its parent
    // in both directions at any resolution.
    rect->SetAnchorMin({0.1f, 0.1f});
    rect->SetAnchorMax({0.9f, 0.9f});
    rect->SetOffsetMin({0.f, 0.f});
    rect->SetOffsetMax({0.f, 0.f});
    auto* text = label->AddComponent<engine::Text>();
    text->SetFontSize(24);
    text->SetVerticalOverflow(engine::Text::VerticalWrapMode::Overflow);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetText("Ozla cannot start.\n\n" + _why + "\n\nTap or press any key to quit.");
    // A finger already resting on the screen counts as well and ends the wait immediately.
    while (!engine::Input::anyKeyDown() && !engine::Input::GetMouseButtonDown(0) && engine::Input::touchCount() == 0)
        co_await engine::NextFrame{};
    engine::Application::Quit();
}

engine::Routine LoadingScreenController::LoadNewScene() {
    float waited = 0.f;
    // The flags are checked before the timeout, so managers that become ready in the very frame
    // the limit is reached still let the game start.
    while (!UpdateFlags()) {
        const std::string missing = MissingManagers(waited >= kReadyTimeout);
        if (!missing.empty()) {
            // Locals, not temporaries inside the co_await: GCC 12 frees those wrongly.
            engine::RoutineHandle giveUp = StartRoutine(GiveUp(missing));
            co_await engine::WaitFor(giveUp);
            co_return;
        }
        co_await engine::NextFrame{};
        // Unscaled time keeps the timeout running even if the game's time scale is zero.
        waited += engine::Time::unscaledDeltaTime();
    }
    co_await engine::WaitSeconds{3.f};
    engine::SceneManager& sm = engine::Engine::Current()->scenes();
    // Additive loading keeps this scene, and with it this routine, alive to check the result and
    // show a failure.
    auto op = sm.LoadSceneAsync(1, engine::LoadSceneMode::Additive);
    while (!op->isDone()) co_await engine::NextFrame{};
    if (!op->succeeded()) {
        const std::string name = sm.NameOfBuildIndex(1);
        std::string why = "the first scene of the game (" + (name.empty() ? std::string("build index 1") : name) + ") cannot be loaded";
        engine::RoutineHandle giveUp = StartRoutine(GiveUp(std::move(why)));
        co_await engine::WaitFor(giveUp);
        co_return;
    }
    // Unloading waits until the first scene is known to have loaded, so a failure still has the
    // loading screen to run GiveUp on.
    sm.UnloadSceneAsync(kManagersScene);
    // Last: this component goes with its scene.
    sm.UnloadSceneAsync("LoadScreen");
}

}  // namespace ozla
