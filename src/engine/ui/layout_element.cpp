/*
 * Stores size overrides and marks the layout dirty after each write, even when the value is the
 * same as before.
 */
#include "engine/ui/layout_element.hpp"

#include "engine/ui/ui_system.hpp"

namespace engine {

void LayoutElement::SetIgnoreLayout(bool _on) { m_IgnoreLayout = _on, UiSystem::MarkLayoutDirty(); }
// Values are stored unclamped, as a negative one clears the override: GetLayoutSizes applies only
// those that are zero or more.
void LayoutElement::SetPreferredWidth(float _v) { m_PreferredWidth = _v, UiSystem::MarkLayoutDirty(); }
void LayoutElement::SetPreferredHeight(float _v) { m_PreferredHeight = _v, UiSystem::MarkLayoutDirty(); }
void LayoutElement::SetFlexibleWidth(float _v) { m_FlexibleWidth = _v, UiSystem::MarkLayoutDirty(); }
void LayoutElement::SetFlexibleHeight(float _v) { m_FlexibleHeight = _v, UiSystem::MarkLayoutDirty(); }
void LayoutElement::SetMinWidth(float _v) { m_MinWidth = _v, UiSystem::MarkLayoutDirty(); }
void LayoutElement::SetMinHeight(float _v) { m_MinHeight = _v, UiSystem::MarkLayoutDirty(); }

}  // namespace engine
