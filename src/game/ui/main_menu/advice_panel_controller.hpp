#pragma once
#include "engine/core/behaviour.hpp"

namespace ozla {

/// Opens and closes the advice panel from buttons.
class AdvicePanelController : public engine::Behaviour {
public:
    void ShowConfirmPanel(bool _value) { entity().SetActive(_value); }
    void Accept() { entity().SetActive(false); }
};

}  // namespace ozla
