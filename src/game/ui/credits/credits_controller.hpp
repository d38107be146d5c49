#pragma once
#include "engine/core/behaviour.hpp"

namespace ozla {

/// The credits screen: ends on the first press (accept, back or touch) or when m_CreditsDuration seconds of game
/// time have been shown, then goes to the main menu, or straight to the 100 % congratulations while they are due.
class CreditsController : public engine::Behaviour {
public:
    float m_CreditsDuration = 1.f;
    /// Seconds shown so far.
    float l_timer = 0.f;

    bool Finished() const { return m_finished; }

    void Start() override;
    void Update() override;

private:
    void Leave();
    bool m_finished = false;
};

}  // namespace ozla
