/*
 * Holds size overrides that GetLayoutSizes lays over what an element's group or graphic reports,
 * and a flag that takes the element out of its parent group.
 */
#pragma once
#include "engine/ui/ui_behaviour.hpp"

namespace engine {

/// Overrides the sizes layout groups and content fitters read for this element; negative values are unset.
class LayoutElement final : public UIBehaviour {
public:
    // LayoutGroup::LayoutChildren checks this, so an ignored element is neither measured nor
    // placed by the group.
    bool ignoreLayout() const { return m_IgnoreLayout; }
    void SetIgnoreLayout(bool _on);
    float minWidth() const { return m_MinWidth; }
    float minHeight() const { return m_MinHeight; }
    float preferredWidth() const { return m_PreferredWidth; }
    float preferredHeight() const { return m_PreferredHeight; }
    float flexibleWidth() const { return m_FlexibleWidth; }
    float flexibleHeight() const { return m_FlexibleHeight; }
    void SetPreferredWidth(float _v);
    void SetPreferredHeight(float _v);
    void SetFlexibleWidth(float _v);
    void SetFlexibleHeight(float _v);
    void SetMinWidth(float _v);
    void SetMinHeight(float _v);

private:
    friend void RegisterUiTypes();
    bool m_IgnoreLayout = false;
    // Zero is a real override, not "unset": a minimum of 0 replaces a larger one coming from the
    // content.
    float m_MinWidth = -1.f, m_MinHeight = -1.f;
    float m_PreferredWidth = -1.f, m_PreferredHeight = -1.f;
    float m_FlexibleWidth = -1.f, m_FlexibleHeight = -1.f;
};

}  // namespace engine
