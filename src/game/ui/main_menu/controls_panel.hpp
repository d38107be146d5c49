#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class RectTransform;
}

namespace ozla {

/// A timed panel that shows the controls, fades out over 1 s of real time after m_timeToDissapear and destroys
/// itself. Base of the orientation panel.
class ControlsPanel : public engine::Behaviour {
public:
    bool m_StartOnAwake = true;
    /// Real seconds before the fade starts; 0 or less keeps the panel up until EndSequence.
    float m_timeToDissapear = 3.f;
    /// The controls picture, mirrored to match the screen orientation; optional.
    engine::Ref<engine::RectTransform> m_controlImage;
    /// Real seconds since the panel began to play.
    float m_timer = 0.f;
    engine::CallbackList m_OnStartEvent;
    engine::CallbackList m_OnEndEvent;

    /// Runs the start callbacks and, with a positive m_timeToDissapear, the fade.
    void Play();
    void StartSequence();
    /// Stops the panel's routines, runs the end callbacks and destroys the panel.
    void EndSequence();
    void ShowPanel(bool _value);

    void Start() override;
    void OnEnable() override;

protected:
    engine::Routine Disappear();
};

}  // namespace ozla
