#pragma once
#include <glm/vec2.hpp>

#include "engine/input/touch.hpp"
#include "game/player/base_input_class.hpp"

namespace ozla {

/// The touch interpreter: a tap on the jump half is "OnTouch"; a quick vertical swipe on the other half is
/// "UpInteraction" or "DownInteraction". A vertical stage is split on the landscape screen it would be on a device
/// held upright with the screen kept landscape; our picture stands upright instead, so a touch is turned a quarter
/// into that screen first. To the player both kinds of stage split alike: the right half jumps, the left swipes.
class AndroidInputClass : public BaseInputClass {
public:
    void CalculateInput() override;

    /// A point of the upright `_width`-wide screen on the turned landscape screen (y up there is the upright left).
    static glm::vec2 Turned(glm::vec2 _upright, float _width);
    /// A movement of the upright screen on the turned one.
    static glm::vec2 TurnedDelta(glm::vec2 _upright);

protected:
    engine::Touch l_Touch;
};

}  // namespace ozla
