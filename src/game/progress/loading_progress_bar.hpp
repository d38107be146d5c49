#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace ozla {

class LoadingScreenController;

/// The loading screen's bar: stretches its entity along x with the share of managers that are ready.
class LoadingProgressBar : public engine::Behaviour {
public:
    engine::Ref<LoadingScreenController> m_LoadingScreen;
    /// Local x scale of the full bar.
    float m_FullScale = 1.f;

    void Update() override;
};

}  // namespace ozla
