#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "game/shared/shared_types.hpp"

namespace ozla {

/// One memory sentence of a stage.
struct OzlaSentenceClass {
    std::string m_Sentence;  // localization key
    SentenceOwner m_Owner = SentenceOwner::Ozla;
    float m_DissolveTime = 1.25f;  // seconds
};

/// One stage of the catalogue.
struct SceneInfo {
    std::string m_Name;  // localization key of the title
    std::vector<OzlaSentenceClass> m_OzlaSentences;
    bool m_DoubleJump = false;
    bool m_Climb = false;
    bool m_Duck = false;
};

/// Text colour of each speaker.
struct ColorsInfo {
    engine::Color m_OzlaColor;
    engine::Color m_BuhoColor;
    engine::Color m_ViejoColor;
};

/// One world of the catalogue (scene data). Read through the properties; the fields are public only so the
/// record can be filled from scene data.
struct WorldInfo {
    std::string m_Name;  // localization key of the world's name
    WorldType m_WorldType = WorldType::Tutorial;
    int m_BuildIndex = 0;    // background scene
    int m_InitialScene = 0;  // first stage scene
    std::vector<SceneInfo> m_ScenesInfo;

    const std::string& name() const { return m_Name; }
    WorldType worldType() const { return m_WorldType; }
    int buildIndex() const { return m_BuildIndex; }
    int initialScene() const { return m_InitialScene; }
    const std::vector<SceneInfo>& ScenesInfo() const { return m_ScenesInfo; }
    int totalScenes() const { return static_cast<int>(m_ScenesInfo.size()); }
};

}  // namespace ozla
