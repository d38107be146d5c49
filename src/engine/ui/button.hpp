#pragma once
#include "engine/core/callback_list.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

/// A selectable that runs its onClick callbacks on a click (press and release on it) or a submit.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    /// Scene-data entries and run-time listeners run on every click.
    CallbackList& onClick() { return m_OnClick; }
    /// Runs the click as a pointer click would (when active and interactable).
    void Press();

    void OnPointerClick(PointerEventData& _e) override;
    void OnSubmit(BaseEventData& _e) override;

private:
    friend void RegisterUiTypes();
    CallbackList m_OnClick;
};

}  // namespace engine
