/*
 * Describes the progress data records to the type registry, so that scene data can fill them by
 * field name. The enums come first, then the structs from sentence to scene to world. Each text
 * name is paired with a member pointer, so renaming a C++ member does not change the name the data
 * uses.
 */
#include "game/progress/progress_records.hpp"

#include "engine/core/registry.hpp"
#include "game/progress/player_stats.hpp"
#include "game/progress/world_info.hpp"

namespace ozla {

void RegisterProgressRecords() {
    auto& r = engine::TypeRegistry::Get();
    // Each name carries an explicit number, so the order in these lists has no meaning, but a
    // changed number makes the name stand for another enumerator.
    r.AddEnum<WorldType>({{"Tutorial", 0}, {"History", 1}, {"DeruzeBox", 2}});
    r.AddEnum<SentenceOwner>({{"Ozla", 0}, {"Buho", 1}, {"Viejo", 2}});
    r.AddStruct<OzlaSentenceClass>("OzlaSentenceClass")
        .Field("m_Sentence", &OzlaSentenceClass::m_Sentence)
        .Field("m_Owner", &OzlaSentenceClass::m_Owner)
        .Field("m_DissolveTime", &OzlaSentenceClass::m_DissolveTime);
    r.AddStruct<SceneInfo>("SceneInfo")
        .Field("m_Name", &SceneInfo::m_Name)
        .Field("m_OzlaSentences", &SceneInfo::m_OzlaSentences)
        .Field("m_DoubleJump", &SceneInfo::m_DoubleJump)
        .Field("m_Climb", &SceneInfo::m_Climb)
        .Field("m_Duck", &SceneInfo::m_Duck);
    r.AddStruct<ColorsInfo>("ColorsInfo")
        .Field("m_OzlaColor", &ColorsInfo::m_OzlaColor)
        .Field("m_BuhoColor", &ColorsInfo::m_BuhoColor)
        .Field("m_ViejoColor", &ColorsInfo::m_ViejoColor);
    r.AddStruct<WorldInfo>("WorldInfo")
        .Field("m_Name", &WorldInfo::m_Name)
        .Field("m_WorldType", &WorldInfo::m_WorldType)
        .Field("m_BuildIndex", &WorldInfo::m_BuildIndex)
        .Field("m_InitialScene", &WorldInfo::m_InitialScene)
        .Field("m_ScenesInfo", &WorldInfo::m_ScenesInfo);
    // The same four names are the keys that PlayerStats::FromDictionary looks up, though that path
    // does not use this entry.
    r.AddStruct<PlayerStats>("PlayerStats")
        .Field("dias", &PlayerStats::dias)
        .Field("copitos", &PlayerStats::copitos)
        .Field("ultimaConexion", &PlayerStats::ultimaConexion)
        .Field("consumido", &PlayerStats::consumido);
}

}  // namespace ozla
