#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace engine {

class Graphic;

/// Base of the controls the user presses and navigates between: interactable flag, colour-tint transition
/// (normal, highlighted, pressed, selected, disabled, faded over fadeDuration of real time) and navigation.
class Selectable : public UIBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class NavigationMode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool _on);
    /// Interactable and active.
    bool IsInteractable() const;
    Transition transition() const { return m_Transition; }
    void SetTransition(Transition _t) { m_Transition = _t; }
    /// The graphic the tint applies to; by default the graphic on the same entity.
    Graphic* targetGraphic() const { return m_TargetGraphic.get(); }
    void SetTargetGraphic(Graphic* _g);
    NavigationMode navigationMode() const { return m_Navigation; }
    void SetNavigationMode(NavigationMode _m) { m_Navigation = _m; }
    /// Explicit navigation targets.
    void SetExplicitNavigation(Selectable* _up, Selectable* _down, Selectable* _left, Selectable* _right);

    Color normalColor() const { return m_NormalColor; }
    Color highlightedColor() const { return m_HighlightedColor; }
    Color pressedColor() const { return m_PressedColor; }
    Color selectedColor() const { return m_SelectedColor; }
    Color disabledColor() const { return m_DisabledColor; }
    void SetColors(Color _normal, Color _highlighted, Color _pressed, Color _selected, Color _disabled);
    float fadeDuration() const { return m_FadeDuration; }
    void SetFadeDuration(float _s) { m_FadeDuration = _s; }
    SelectionState currentSelectionState() const;

    /// Makes this the event system's selection.
    void Select();
    /// Nothing drawn over this control takes the pointer at its centre (for a control scrolled out of its view:
    /// at the nearest point of the view, nothing from outside the view); navigation skips covered controls.
    bool IsUncovered() const;
    /// The nearest uncovered selectable that navigation in `_dir` (a unit vector on screen) reaches from here;
    /// null when none.
    Selectable* FindSelectable(glm::vec2 _dir) const;
    virtual Selectable* FindSelectableOnLeft() const;
    virtual Selectable* FindSelectableOnRight() const;
    virtual Selectable* FindSelectableOnUp() const;
    virtual Selectable* FindSelectableOnDown() const;
    /// Every active selectable, in the order they switched on.
    static const std::vector<Selectable*>& allSelectables();

    void OnPointerEnter(PointerEventData& _e) override;
    void OnPointerExit(PointerEventData& _e) override;
    void OnPointerDown(PointerEventData& _e) override;
    void OnPointerUp(PointerEventData& _e) override;
    void OnSelect(BaseEventData* _e) override;
    void OnDeselect(BaseEventData* _e) override;
    void OnMove(AxisEventData& _e) override;

protected:
    friend void RegisterUiTypes();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Applies the tint of the current state; `_instant` skips the fade.
    void UpdateVisual(bool _instant);
    void Navigate(AxisEventData& _e, Selectable* _to);

    bool m_Interactable = true;
    Transition m_Transition = Transition::ColorTint;
    Ref<Graphic> m_TargetGraphic;
    Color m_NormalColor{1.f, 1.f, 1.f, 1.f};
    Color m_HighlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color m_PressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color m_SelectedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color m_DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float m_ColorMultiplier = 1.f;
    float m_FadeDuration = 0.1f;
    NavigationMode m_Navigation = NavigationMode::Automatic;
    Ref<Selectable> m_SelectOnUp, m_SelectOnDown, m_SelectOnLeft, m_SelectOnRight;

    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_hasSelection = false;
};

}  // namespace engine
