#pragma once
#include "engine/core/behaviour.hpp"

namespace ozla {

/// A panel that, when switched on, hands itself to the panel framework instead: it switches itself off again
/// and asks its PanelsAnimation to push it on the stack and fade it in. A panel the stack already holds (shown
/// again when the one above it closes) is left to the stack.
class AdvicePanel : public engine::Behaviour {
public:
    void OnEnable() override;

private:
    // The framework's fade-in switches the same entity on again; that activation must not start the hand-over anew.
    bool m_handingOver = false;
};

}  // namespace ozla
