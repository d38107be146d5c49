#include "game/progress/progress_types.hpp"

#include "engine/core/registry.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/logic_game.hpp"

namespace ozla {

void RegisterProgressTypes() {
    auto& r = engine::TypeRegistry::Get();
    r.AddComponent<LogicGame>("LogicGame")
        .Field("m_LevelDesign", &LogicGame::m_LevelDesign)
        .Field("m_InitLives", &LogicGame::m_InitLives)
        .Field("m_hasContinue", &LogicGame::m_hasContinue)
        .Op("NextScene", &LogicGame::NextScene)
        .Op("BackButton", &LogicGame::BackButton)
        .Op("GoMainMenu", &LogicGame::GoMainMenu)
        .Op("GoContinue", &LogicGame::GoContinue);
    r.AddComponent<LevelProperties>("LevelProperties")
        .Field("m_IsVertical", &LevelProperties::m_IsVertical)
        .Field("m_FondoPosition", &LevelProperties::m_FondoPosition)
        .Field("m_HasIntro", &LevelProperties::m_HasIntro)
        .Field("m_DonChangePos", &LevelProperties::m_DonChangePos)
        .Field("m_InitEvent", &LevelProperties::m_InitEvent)
        .Field("m_PosToGo", &LevelProperties::m_PosToGo)
        .Field("m_LostPowerIndex", &LevelProperties::m_LostPowerIndex);
}

}  // namespace ozla
