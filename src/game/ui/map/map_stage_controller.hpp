#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace ozla {

class MapPopUpController;

/// One point of the world map: a stage point numbered along the story, or a world marker with its numeral.
/// Locked points are switched off; passed ones show whether their feather was taken.
class MapStageController : public engine::Behaviour {
public:
    engine::Ref<engine::Text> m_StageNumber;
    engine::Ref<engine::Image> m_featherImage;
    engine::Ref<engine::ParticleSystem> m_particles;
    /// Index in the map's list of unlocked points; -1 while the point is not in it.
    int m_Index = -1;
    bool m_isUnlock = false;
    bool m_isPassed = false;
    bool m_isCollectableObtained = false;
    int m_world = 0;
    int m_stage = 0;
    engine::Ref<MapPopUpController> m_popup;

    bool IsUnlock() const { return m_isUnlock; }
    bool IsPassed() const { return m_isPassed; }

    /// Sets the point up; a marker (`_history`) takes its world's numeral, a stage point shows `_stageNumber`.
    void SetValues(bool _isUnlock, bool _isPassed, bool _isCollectableObtained, int _world, int _stage, MapPopUpController* _popup,
                   int _stageNumber, bool _history);
    /// Opens the pop-up on this point (bound to the point's button).
    void LoadPopUp();

    /// The numeral a marker of catalogue world `_world` carries; null for a world without one.
    static const char* MarkerLabel(int _world);
};

}  // namespace ozla
