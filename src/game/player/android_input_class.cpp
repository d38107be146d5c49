#include "game/player/android_input_class.hpp"

#include <glm/geometric.hpp>

#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "game/progress/level_properties.hpp"

namespace ozla {

glm::vec2 AndroidInputClass::Turned(glm::vec2 _upright, float _width) { return {_upright.y, _width - _upright.x}; }
glm::vec2 AndroidInputClass::TurnedDelta(glm::vec2 _upright) { return {_upright.y, -_upright.x}; }

void AndroidInputClass::CalculateInput() {
    ResetInputMap();
    const bool vertical = LevelProperties::isVerticalLevel;
    const float width = static_cast<float>(engine::Screen::width());
    const int count = engine::Input::touchCount();
    for (int i = 0; i < count; ++i) {
        l_Touch = engine::Input::GetTouch(i);
        if (engine::Input::IsPointerOverUi(l_Touch.fingerId)) continue;
        if (l_Touch.phase == engine::TouchPhase::Began) {
            bool jumpHalf = l_Touch.position.x > width * 0.5f;
            if (vertical) {
                // The vertical split is made on the landscape screen a device held upright turns a quarter: its
                // lower half is the right half of our upright picture, its x the picture's y.
                const glm::vec2 turned = Turned(l_Touch.position, width);
                jumpHalf = -turned.y > -width * 0.5f;
            }
            if (jumpHalf) {
                SetInputState(InputState::OnTouch, true);
            } else {
                const glm::vec3 at(l_Touch.position, 0.f);
                m_PlayerInputProperties.m_Touches[l_Touch.fingerId] = PlayerTouchProperties{at, at};
            }
        } else if (l_Touch.phase == engine::TouchPhase::Moved) {
            auto& watched = m_PlayerInputProperties.m_Touches;
            auto it = watched.find(l_Touch.fingerId);
            // The swipe rule looks at this frame's movement only: a slow drag never swipes.
            if (it == watched.end() || glm::length(l_Touch.deltaPosition) < m_PlayerInputProperties.m_DragDistance) continue;
            watched.erase(it);
            const float along = vertical ? TurnedDelta(l_Touch.deltaPosition).x : l_Touch.deltaPosition.y;
            SetInputState(along > 0.f ? InputState::UpInteraction : InputState::DownInteraction, true);
        }
    }
}

}  // namespace ozla
