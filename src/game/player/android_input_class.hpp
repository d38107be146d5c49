#pragma once
#include "engine/input/touch.hpp"
#include "game/player/base_input_class.hpp"

namespace ozla {

/// The touch interpreter: a tap on the jump half is "OnTouch"; a quick vertical swipe on the other half is
/// "UpInteraction" or "DownInteraction".
class AndroidInputClass : public BaseInputClass {
public:
    void CalculateInput() override;

protected:
    engine::Touch l_Touch;
};

}  // namespace ozla
