#include "game/progress/level_properties.hpp"

#include "engine/core/entity.hpp"
#include "engine/render/camera.hpp"

namespace ozla {

LevelProperties* LevelProperties::sharedInstance = nullptr;
bool LevelProperties::isVerticalLevel = false;
glm::vec3 LevelProperties::sharedPointToGo{0.f};
int LevelProperties::lostPowerIndex = 0;
bool LevelProperties::RecolectableFlag = false;
bool LevelProperties::RecolectableFlag2 = false;

float LevelProperties::CameraHalfHeight() {
    if (engine::Camera* cam = engine::Camera::main()) return cam->orthographicSize();
    return 5.f;
}

float LevelProperties::downPosition() { return -(CameraHalfHeight() * (isVerticalLevel ? 16.f / 9.f : 1.f)); }

void LevelProperties::Awake() {
    sharedInstance = this;
    isVerticalLevel = m_IsVertical;
    sharedPointToGo = m_PosToGo ? m_PosToGo->transform().position() : glm::vec3(0.f);
    lostPowerIndex = m_LostPowerIndex;
}

void LevelProperties::OnDestroy() {
    if (sharedInstance == this) sharedInstance = nullptr;
}

}  // namespace ozla
