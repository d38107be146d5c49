#pragma once
#include "engine/core/behaviour.hpp"

namespace engine {

class RectTransform;
class Canvas;

/// Base of every UI component: makes sure a RectTransform sits next to it and marks layouts stale whenever
/// the component switches on or off.
class UIBehaviour : public Behaviour {
public:
    /// The RectTransform on the same entity (added on Awake when missing); null before Awake.
    RectTransform* rectTransform() const;
    /// The root canvas this element is drawn by; null when it is not under a canvas.
    Canvas* canvas() const;
    /// Active, enabled and awake.
    bool IsActive() const { return isActiveAndEnabled(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Asks every canvas to lay out again before its next use.
    static void SetLayoutDirty();
};

}  // namespace engine
