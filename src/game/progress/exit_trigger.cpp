#include "game/progress/exit_trigger.hpp"

#include <algorithm>

#include <glm/vec2.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/assist/show_me.hpp"
#include "game/ghost/run_recorder.hpp"
#include "game/player/player.hpp"
#include "game/shared/screen_hooks.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/platform_manager.hpp"
#include "game/progress/recolectable_pluma.hpp"
#include "game/progress/scenes.hpp"
#include "game/support/our_maths.hpp"

namespace ozla {

namespace {

// Whether the registry will still fire its end list: it must be running and hold a live platform or trap whose
// removal reaches its emptiness test. A registry that has already emptied has fired (or never will).
bool RegistryWillFire(const PlatformManager* _pm) {
    if (!_pm || !_pm->IsAlive() || !_pm->entity().activeInHierarchy()) return false;
    const auto live = [](const auto& _ref) { return static_cast<bool>(_ref); };
    return std::any_of(_pm->m_PlatformList.begin(), _pm->m_PlatformList.end(), live) ||
           std::any_of(_pm->m_TrapList.begin(), _pm->m_TrapList.end(), live);
}

}  // namespace

bool ExitTrigger::Interact(const std::vector<engine::Value>&, InteractionType) { return false; }

void ExitTrigger::OnTriggerEnter2D(engine::Collider2D& _other) {
    if (!_other.entity().CompareTag("Player") || m_Count != 0) return;
    // A shown solution records nothing; the stage restarts for the player instead.
    if (ShowMe::ExitReached()) {
        m_Count += 1;
        return;
    }
    RunRecorder::ExitReached();
    if (AnalyticsManager::sharedInstance) AnalyticsManager::sharedInstance->FinishLevel();
    if (Scenes* scenes = Scenes::sharedInstance) {
        scenes->UpdateStagesInfo();
        const World* world = AutoSaveController::SharedInstance().GetWorld(scenes->LastLevel().first);
        if (world && world->world_type == static_cast<int>(WorldType::Tutorial)) {
            // Tutorial stages chain without a panel.
            scenes->NextScene(false);
        } else {
            // Her trigger volumes carry the tag too; the heroine is their parent.
            m_Player = _other.entity().GetComponentInParent<Player>(true);
            if (Player* p = m_Player.get()) {
                p->SetDying(true);
                p->Vanish(m_TimeToVanish);
            }
            m_StageCompleteCounter += 1;
            StartRoutine(OurMaths::WaitAndDo(m_TimeToStop, [this] { StopTime(); }, false));
            if (LevelProperties::RecolectableFlag2) {
                PlatformManager* pm = PlatformManager::sharedInstance;
                // With nothing left to dissolve no end listener could ever fire: then only the stop is waited for.
                const bool waitForRegistry = RegistryWillFire(pm);
                if (pm) pm->EndLevel();
                if (waitForRegistry) {
                    m_StageCompleteCounter += 1;
                    pm->m_OnEndEvent.AddListener([self = engine::Ref<ExitTrigger>(this)] {
                        if (ExitTrigger* me = self.get()) me->CompleteStage();
                    });
                }
                LevelProperties::RecolectableFlag2 = false;
                if (RecolectablePluma::m_ActualPlume) RecolectablePluma::m_ActualPlume->EndLevel();
            }
        }
    }
    m_Count += 1;
}

void ExitTrigger::StopTime() {
    if (Player* p = m_Player.get()) {
        p->SetClimbing(false);
        p->SetSliding(false);
        p->Stop();
        if (engine::Rigidbody2D* body = p->m_RigidBody.get()) {
            body->SetGravityScale(0.f);
            body->SetVelocity(glm::vec2(0.f));
        }
    }
    CompleteStage();
}

void ExitTrigger::CompleteStage() {
    if (m_StageCompleteCounter <= 0) return;  // nothing pending: a stray call
    m_StageCompleteCounter -= 1;
    if (m_StageCompleteCounter > 0) return;
    const AutoSaveController& store = AutoSaveController::SharedInstance();
    if (store.GetGame100x100Complete() && !store.GetGame100x100CompleteShowed()) {
        engine::Engine::Current()->scenes().LoadScene("Congrats");
    } else if (StagePanels::current) {
        StagePanels::current->ShowCompleteStagePanel(true);
    } else {
        engine::Log::Warning("ExitTrigger: stage complete, but the stage has no pause menu to show its panel");
    }
}

}  // namespace ozla
