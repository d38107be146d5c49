#include "engine/ui/button.hpp"

namespace engine {

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    m_OnClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnSubmit(BaseEventData&) {
    Press();
    if (!IsActive() || !IsInteractable()) return;
    // Shows the pressed tint for one fade, as a tap would.
    m_pointerDown = true;
    UpdateVisual(true);
    m_pointerDown = false;
    UpdateVisual(false);
}

}  // namespace engine
