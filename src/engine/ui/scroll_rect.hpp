#pragma once
#include <glm/vec2.hpp>

#include "engine/core/callback_list.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace engine {

class RectTransform;

/// Scrolls a content rectangle inside a viewport by dragging, with inertia after release and an elastic (or
/// clamped) edge. Normalised position (0, 0) shows the content's lower-left end, (1, 1) its upper-right.
/// Runs on real time, so it scrolls while the game is paused.
class ScrollRect final : public UIBehaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* content() const { return m_Content.get(); }
    void SetContent(RectTransform* _c);
    /// The clipping rectangle; the ScrollRect's own when unset.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* _v);
    bool horizontal() const { return m_Horizontal; }
    bool vertical() const { return m_Vertical; }
    void SetHorizontal(bool _on) { m_Horizontal = _on; }
    void SetVertical(bool _on) { m_Vertical = _on; }
    MovementType movementType() const { return m_MovementType; }
    void SetMovementType(MovementType _m) { m_MovementType = _m; }
    float elasticity() const { return m_Elasticity; }
    void SetElasticity(float _e) { m_Elasticity = _e; }
    bool inertia() const { return m_Inertia; }
    void SetInertia(bool _on) { m_Inertia = _on; }
    float decelerationRate() const { return m_DecelerationRate; }
    void SetDecelerationRate(float _r) { m_DecelerationRate = _r; }
    /// Content speed in its parent's units per second.
    glm::vec2 velocity() const { return m_velocity; }
    void SetVelocity(glm::vec2 _v) { m_velocity = _v; }
    /// Fired (no argument) whenever the content moved.
    CallbackList& onValueChanged() { return m_OnValueChanged; }

    glm::vec2 normalizedPosition() const;
    /// Moves the content at once (and stops it); values outside 0..1 overscroll.
    void SetNormalizedPosition(glm::vec2 _p);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float _v);
    void SetVerticalNormalizedPosition(float _v);
    void StopMovement() { m_velocity = glm::vec2(0.f); }

    void OnInitializePotentialDrag(PointerEventData& _e) override;
    void OnBeginDrag(PointerEventData& _e) override;
    void OnDrag(PointerEventData& _e) override;
    void OnEndDrag(PointerEventData& _e) override;
    void Update() override;

protected:
    void OnDisable() override;

private:
    friend void RegisterUiTypes();
    struct Bounds {
        glm::vec2 min{0.f}, max{0.f};
        glm::vec2 size() const { return max - min; }
    };
    /// View and content bounds in the content's parent units; content grown to the view where smaller.
    bool GetBounds(Bounds& _view, Bounds& _content) const;
    glm::vec2 CalculateOffset(glm::vec2 _delta) const;
    void SetContentPosition(glm::vec2 _p);
    float GetNormalized(int _axis) const;
    void SetNormalized(float _v, int _axis);
    glm::vec2 ParentScale() const;

    Ref<RectTransform> m_Content;
    Ref<RectTransform> m_Viewport;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    CallbackList m_OnValueChanged;

    glm::vec2 m_velocity{0.f};
    glm::vec2 m_pointerStart{0.f};
    glm::vec2 m_contentStart{0.f};
    glm::vec2 m_prevPosition{0.f};
    bool m_dragging = false;
    int m_dragPointer = -1;
};

}  // namespace engine
