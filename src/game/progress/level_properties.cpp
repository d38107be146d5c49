/*
 * Prepares a stage in two steps. Awake publishes the stage's values in statics, fits the
 * background, sets the screen orientation and places the fall limit; Start then decides how the
 * heroine begins, clears the feather flags and runs the start-up list. The orientation found on
 * entering a vertical stage is kept in a static, so that leaving it, or entering a horizontal one,
 * can return the screen to that side.
 */
#include "game/progress/level_properties.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "game/assist/hazard_outlines.hpp"
#include "game/level/stage_camera.hpp"
#include "game/audio/music_manager_controller.hpp"
#include "game/player/player.hpp"
#include "game/shared/screen_hooks.hpp"
#include "game/progress/fondo_manager.hpp"
#include "game/progress/logic_game.hpp"
#include "game/progress/scenes.hpp"
#include "game/support/our_maths.hpp"

namespace ozla {

LevelProperties* LevelProperties::sharedInstance = nullptr;
bool LevelProperties::isVerticalLevel = false;
int LevelProperties::m_LastOrientation = 0;
glm::vec3 LevelProperties::sharedPointToGo{0.f};
int LevelProperties::lostPowerIndex = 0;
bool LevelProperties::RecolectableFlag = false;
bool LevelProperties::RecolectableFlag2 = false;

namespace {

constexpr int kLandscapeLeft = 3;
constexpr int kLandscapeRight = 4;
constexpr float kVerticalFactor = 16.f / 9.f;

void SetScreenOrientation(engine::ScreenOrientation _o) { engine::Screen::SetOrientation(_o); }

// Back to the recorded landscape side for a moment (so the picture does not spin), then free rotation.
// The delayed call runs on `_host`, or on the persistent LogicGame while `_host` cannot run routines yet (during
// its Awake); with neither, rotation is freed at once.
void RestoreOrientation(engine::Behaviour* _host) {
    const int last = LevelProperties::m_LastOrientation;
    if (!_host || !_host->isActiveAndEnabled()) _host = LogicGame::SharedInstance;
    // Any other recorded value, such as 0 or a portrait one, has no side to return to, so rotation
    // is freed at once.
    if ((last == kLandscapeLeft || last == kLandscapeRight) && _host && _host->isActiveAndEnabled()) {
        SetScreenOrientation(last == kLandscapeLeft ? engine::ScreenOrientation::LandscapeLeft : engine::ScreenOrientation::LandscapeRight);
        _host->StartRoutine(OurMaths::WaitAndDo(0.1f, [] { SetScreenOrientation(engine::ScreenOrientation::AutoRotation); }, true));
        return;
    }
    SetScreenOrientation(engine::ScreenOrientation::AutoRotation);
}

Player* CurrentPlayer() { return LogicGame::SharedInstance ? LogicGame::SharedInstance->m_Player.get() : nullptr; }

}  // namespace

float LevelProperties::CameraHalfHeight() {
    if (engine::Camera* cam = engine::Camera::main()) {
        // A vertical stage's own camera shows its column upright: its half-height there is 16/9 of the size the
        // stage is laid out with.
        const StageCamera* upright = cam->GetComponent<StageCamera>();
        return upright && upright->portrait() ? cam->orthographicSize() / kVerticalFactor : cam->orthographicSize();
    }
    return 5.f;
}

// With a half-height of 5 this gives -5 on a horizontal stage and about -8.89 on a vertical one.
float LevelProperties::downPosition() { return -(CameraHalfHeight() * (isVerticalLevel ? kVerticalFactor : 1.f)); }

bool LevelProperties::InvokeInitEvent() {
    if (!sharedInstance || sharedInstance->m_InitEvent.GetPersistentEventCount() == 0) return false;
    sharedInstance->m_InitEvent.Invoke();
    return true;
}

void LevelProperties::hasOrientationPanel(bool _value) {
    if (sharedInstance) sharedInstance->m_HasOrientationPanel = _value;
}

int LevelProperties::DeviceOrientation() {
    const int o = static_cast<int>(engine::Screen::orientation());
    // A value outside 0 to 4 becomes 0, which RestoreOrientation treats as no recorded side.
    return o >= 0 && o <= kLandscapeRight ? o : 0;
}

void LevelProperties::Awake() {
    sharedInstance = this;
    UpdateFondo();
    sharedPointToGo = m_PosToGo ? m_PosToGo->transform().position() : glm::vec3(0.f);
    lostPowerIndex = m_LostPowerIndex;
}

void LevelProperties::UpdateFondo() {
    const float halfHeight = CameraHalfHeight();
    if (FondoManager* fondo = FondoManager::sharedInstance) {
        fondo->ChangeFondoPosition(m_FondoPosition);
        // A half-height of 5 gives scale 1, and one of 6 gives 1.2, so the background grows in
        // step with the view.
        fondo->ScaleFondo(glm::vec3(halfHeight * 0.2f));
    }
    // Set before the broadcasts below, so that receivers reading isVerticalLevel or downPosition
    // get this stage's value and not the previous one's.
    isVerticalLevel = m_IsVertical;
    if (m_IsVertical) {
        // Must be read before the switch on the next line; afterwards it would record the stage's
        // own landscape side instead of the player's.
        m_LastOrientation = DeviceOrientation();
        SetScreenOrientation(engine::ScreenOrientation::LandscapeRight);
        OurMaths::BroadcastMessageExt("ToVertical");
    } else {
        RestoreOrientation(this);
        OurMaths::BroadcastMessageExt("ToHorizontal");
    }
    CreateFallLimit();
}

void LevelProperties::CreateFallLimit() {
    // Entities further down the stage file are not awake yet, so look past the active ones.
    engine::Entity* limit = nullptr;
    engine::Engine::Current()->ForEachEntity(
        [&limit](engine::Entity& _e) {
            // The first match wins, and an entity that is itself switched off is passed over.
            if (!limit && _e.activeSelf() && _e.CompareTag("FallLimit")) limit = &_e;
        },
        true);
    if (!limit) {
        limit = engine::Engine::Current()->CreateEntity("FallLimit", entity().scene());
        limit->SetTag("FallLimit");
        limit->transform().SetParent(&transform(), false);
    }
    // Measured from world height 0, not from the camera's position: a half-height of 5 puts the
    // limit at -6, or at about -9.89 on a vertical stage.
    const float y = -1.f - CameraHalfHeight() * (m_IsVertical ? kVerticalFactor : 1.f);
    limit->transform().SetPosition(glm::vec3(0.f, y, 0.f));
}

void LevelProperties::Start() {
    if (engine::Scene* stage = entity().scene()) HazardOutlines::Apply(*stage);
    // A stage with entries in its start-up list gets no theme here; its list runs at the end of
    // Start.
    if (m_InitEvent.GetPersistentEventCount() == 0) {
        if (MusicManagerController* music = GetComponent<MusicManagerController>()) music->StartTheme("Other");
    }
    Player* player = CurrentPlayer();
    Scenes* scenes = Scenes::sharedInstance;
    if (!scenes) {
        // A stage opened on its own.
        if (player) player->UnblockControl();
        // Leaving here also skips the flag reset and the start-up list below.
        return;
    }
    if (!player) engine::Log::Warning("LevelProperties: stage '" + entity().name() + "' starts without a heroine");

    // There are three cases. With no reveal requested the intro starts directly. With a reveal
    // requested and no orientation panel, the overlay effect runs first. With an orientation panel
    // nothing starts the heroine here, and the request stays set.
    if (!scenes->ShowDissolvePanel()) {
        if (player) player->StartIntro();
    } else if (!m_HasOrientationPanel) {
        StageOverlay* overlay = StageOverlay::current;
        const bool deathRunning = LogicGame::SharedInstance && LogicGame::SharedInstance->m_DeathMovement;
        if (!deathRunning) {
            const bool extraStage = scenes->WorldTypeOf(scenes->ActualLevel().first) == WorldType::DeruzeBox;
            if (player) {
                player->BlockControl();
                // This condition is the exact opposite of controlOnly below: she is moved to her
                // intro position only when the intro will follow. In an extra stage without
                // m_HasIntro she stays put and just regains control.
                if ((!extraStage || m_HasIntro) && !m_DonChangePos) player->GotToIntroPosition();
            }
            // Uses up the request, so a later stage start goes straight to the intro unless it is
            // set again.
            scenes->SetShowDissolvePanel(false);
            const bool controlOnly = (extraStage && !m_HasIntro) || m_DonChangePos;
            // The heroine is looked up when the effect ends rather than captured, because she may
            // be gone by then.
            auto onEnd = [controlOnly] {
                Player* p = CurrentPlayer();
                if (!p) return;
                if (controlOnly) p->UnblockControl();
                else p->StartIntro();
            };
            // Without an overlay there is nothing to reveal: the stage starts at once.
            if (overlay) overlay->InitEffect(0, 0, false, onEnd, false);
            else onEnd();
        } else {
            // While a death movement is running the reveal is skipped and the panel removed. The
            // request is not cleared on this path.
            if (overlay) overlay->DestroyPanel();
            if (player) player->StartIntro();
        }
    }
    // Both flags belong to a single run. They are cleared before the start-up list, so anything
    // its entries set is kept.
    RecolectableFlag = false;
    RecolectableFlag2 = false;
    InvokeInitEvent();
}

void LevelProperties::OnDisable() {
    // The stage is going away: the persistent LogicGame carries the delayed part of the restore.
    RestoreOrientation(LogicGame::SharedInstance);
}

void LevelProperties::OnDestroy() {
    // The next stage may already have put itself here in its Awake; its pointer must not be wiped.
    if (sharedInstance == this) sharedInstance = nullptr;
}

}  // namespace ozla
