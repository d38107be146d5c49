#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace ozla {

/// The "show me" entries of a stage: the pause panel's button plays the stage's stored solution; the offer on
/// the HUD (`m_offer`, shown only after three deaths in the stage and before her first tap) does the same.
class ShowMeButton : public engine::Behaviour {
public:
    /// The offer shown and hidden by this component; empty for the pause panel's button.
    engine::Ref<engine::Entity> m_offer;
    /// Shows the route through the feather instead of the one straight to the exit.
    bool m_featherRoute = false;

    /// Plays the stored solution of the running stage (its feather route when asked).
    void Play();

    /// A route the stage has no stored solution for is not offered.
    void OnEnable() override;
    void Update() override;
};

}  // namespace ozla
