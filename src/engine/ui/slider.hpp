#pragma once
#include "engine/core/callback_list.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class RectTransform;

/// A value between min and max set by dragging along it or by left/right (up/down) navigation steps; fires
/// onValueChanged with the new value (scene entries marked "dynamic" receive it).
class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float value() const { return m_Value; }
    /// Clamps (and rounds with wholeNumbers), updates the visuals and fires onValueChanged when it changed.
    void SetValue(float _v);
    /// Same without the callbacks.
    void SetValueWithoutNotify(float _v);
    float minValue() const { return m_MinValue; }
    float maxValue() const { return m_MaxValue; }
    void SetMinValue(float _v);
    void SetMaxValue(float _v);
    bool wholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool _on);
    Direction direction() const { return m_Direction; }
    void SetDirection(Direction _d);
    /// value as 0..1 between min and max.
    float normalizedValue() const;
    void SetNormalizedValue(float _n);
    CallbackList& onValueChanged() { return m_OnValueChanged; }
    RectTransform* fillRect() const { return m_FillRect.get(); }
    RectTransform* handleRect() const { return m_HandleRect.get(); }
    void SetFillRect(RectTransform* _r);
    void SetHandleRect(RectTransform* _r);

    void OnPointerDown(PointerEventData& _e) override;
    void OnDrag(PointerEventData& _e) override;
    void OnInitializePotentialDrag(PointerEventData& _e) override;
    void OnMove(AxisEventData& _e) override;
    Selectable* FindSelectableOnLeft() const override;
    Selectable* FindSelectableOnRight() const override;
    Selectable* FindSelectableOnUp() const override;
    Selectable* FindSelectableOnDown() const override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    friend void RegisterUiTypes();
    void Set(float _v, bool _notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& _e);
    bool horizontal() const { return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft; }
    bool reversed() const { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }
    float StepSize() const;
    RectTransform* ClickRect() const;

    float m_MinValue = 0.f;
    float m_MaxValue = 1.f;
    float m_Value = 0.f;
    bool m_WholeNumbers = false;
    Direction m_Direction = Direction::LeftToRight;
    Ref<RectTransform> m_FillRect;
    Ref<RectTransform> m_HandleRect;
    CallbackList m_OnValueChanged;
    glm::vec2 m_offset{0.f};
};

}  // namespace engine
