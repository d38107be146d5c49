#include "game/ui/screen/orientation_panel_controller.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "game/player/player.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/logic_game.hpp"
#include "game/progress/scenes.hpp"
#include "game/shared/screen_hooks.hpp"

namespace ozla {

namespace {

Player* CurrentPlayer() { return LogicGame::SharedInstance ? LogicGame::SharedInstance->m_Player.get() : nullptr; }

bool StageIsVertical() { return LevelProperties::sharedInstance && LevelProperties::sharedInstance->m_IsVertical; }

// A finger lifted this frame: the whole tap is over, so nothing of it reaches play once the gate opens.
bool TapEnded() {
    for (const engine::Touch& t : engine::Input::touches())
        if (t.phase == engine::TouchPhase::Ended) return true;
    return false;
}

}  // namespace

bool OrientationPanelController::StageAlreadyKnown() {
    if (AnalyticsManager::sharedInstance && AnalyticsManager::sharedInstance->Deads() != 0) return true;
    if (!Scenes::sharedInstance) return false;
    const auto [world, stage] = Scenes::sharedInstance->ActualLevel();
    const World* w = AutoSaveController::SharedInstance().GetWorld(world);
    return w && stage >= 0 && stage < int(w->m_stages.size()) && w->m_stages[std::size_t(stage)].passed;
}

bool OrientationPanelController::HeldTheWrongWay() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (w <= 0 || h <= 0) return false;
    return StageIsVertical() ? w > h : h > w;
}

void OrientationPanelController::HeldStart::TryStart() {
    if (started || !revealed || !released) return;
    started = true;
    Player* p = CurrentPlayer();
    if (!p) return;
    if (controlOnly) p->UnblockControl();
    else p->StartIntro();
}

void OrientationPanelController::Awake() {
    // Seen only on a touch screen held the wrong way in a stage not known yet; then it shows itself (the pause GUI
    // only shows it for an upright screen). Outside a stage there is no stage to tell about.
    const bool shows = engine::Application::isTouchUi() && LevelProperties::sharedInstance && HeldTheWrongWay() && !StageAlreadyKnown();
    if (!shows) {
        entity().SetActive(false);
        return;
    }
    // The stage's start waits only when the stage would start her itself after the overlay: a notice it does not
    // wait for (after a death, or a stage entered without the overlay) just holds the input gate while it is up.
    // Holding the start for a notice nobody ends would leave her standing for good.
    const bool holds = LogicGame::SharedInstance && !LogicGame::SharedInstance->m_DeathMovement && Scenes::sharedInstance &&
                       Scenes::sharedInstance->ShowDissolvePanel();
    if (!holds) return;
    LevelProperties::hasOrientationPanel(true);
    m_start = std::make_shared<HeldStart>();
    // Every way the notice ends (a turn, a tap, its own fade) goes through EndSequence and so through this.
    m_OnEndEvent.AddListener([start = m_start] {
        start->released = true;
        start->TryStart();
    });
}

void OrientationPanelController::Start() {
    ControlsPanel::Start();
    if (m_start) RevealStage();
    if (StageAlreadyKnown() || !HeldTheWrongWay()) {
        EndSequence();
        return;
    }
    m_gate.Take();
    // The turn faces the device's other landscape side. A vertical stage's lock to landscape-right, and the
    // automatic rotation of the others, are requests of the stage, not the way the device is held: the notice's
    // text stays upright for them.
    const bool turned = engine::Screen::orientation() == engine::ScreenOrientation::LandscapeRight && !StageIsVertical();
    const float b = turned ? 180.f : 0.f;
    transform().SetLocalEulerAngles({0.f, 0.f, b});
    if (engine::Entity* anim = m_animationPanel.get()) anim->transform().SetLocalEulerAngles({0.f, b, 0.f});
}

void OrientationPanelController::Update() {
    if (HeldTheWrongWay() && !TapEnded()) return;
    EndSequence();
}

void OrientationPanelController::OnDisable() { m_gate.Release(); }

void OrientationPanelController::RevealStage() {
    Scenes* scenes = Scenes::sharedInstance;
    LevelProperties* level = LevelProperties::sharedInstance;
    if (!scenes || !level) {
        m_start->revealed = true;
        return;
    }
    const bool extraStage = scenes->WorldTypeOf(scenes->ActualLevel().first) == WorldType::DeruzeBox;
    if (Player* p = CurrentPlayer()) {
        p->BlockControl();
        if ((!extraStage || level->m_HasIntro) && !level->m_DonChangePos) p->GotToIntroPosition();
    }
    scenes->SetShowDissolvePanel(false);
    m_start->controlOnly = (extraStage && !level->m_HasIntro) || level->m_DonChangePos;
    auto revealed = [start = m_start] {
        start->revealed = true;
        start->TryStart();
    };
    if (StageOverlay* overlay = StageOverlay::current) overlay->InitEffect(0, 0, false, revealed, false);
    else revealed();
}

}  // namespace ozla
