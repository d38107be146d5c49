#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/text_anchor.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace engine {

class RectTransform;

/// Sizes one element reports to layout: minimum, preferred and flexible (share of spare room).
struct LayoutSizes {
    float min = 0.f;
    float preferred = 0.f;
    float flexible = 0.f;
};

/// Base of the layout groups: places the active children of its element (those without ignoreLayout).
/// Padding is (left, right, top, bottom) in canvas units.
class LayoutGroup : public UIBehaviour {
public:
    glm::vec4 padding() const { return m_Padding; }
    void SetPadding(glm::vec4 _p);
    TextAnchor childAlignment() const { return m_ChildAlignment; }
    void SetChildAlignment(TextAnchor _a);

    /// The group's own layout sizes along `_axis` from its children.
    virtual LayoutSizes GetSizes(int _axis, float _widthHint) const = 0;
    /// Sets the children's anchors, positions and (when it controls them) sizes inside `_self`'s rectangle.
    virtual void Arrange(RectTransform& _self) = 0;

    /// The children a group lays out, in sibling order.
    static std::vector<RectTransform*> LayoutChildren(const RectTransform& _self);

protected:
    friend void RegisterUiTypes();
    /// Places a child with its top-left corner at (`_left`, `_top`) from the parent's top-left, with this size.
    static void Place(RectTransform& _child, float _left, float _top, glm::vec2 _size);
    glm::vec4 m_Padding{0.f};
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
};

/// Lines children up along one axis with spacing; optionally sets their sizes and spreads spare room.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return m_Spacing; }
    void SetSpacing(float _s);
    bool childControlWidth() const { return m_ChildControlWidth; }
    bool childControlHeight() const { return m_ChildControlHeight; }
    void SetChildControlWidth(bool _on);
    void SetChildControlHeight(bool _on);
    bool childForceExpandWidth() const { return m_ChildForceExpandWidth; }
    bool childForceExpandHeight() const { return m_ChildForceExpandHeight; }
    void SetChildForceExpandWidth(bool _on);
    void SetChildForceExpandHeight(bool _on);

    LayoutSizes GetSizes(int _axis, float _widthHint) const override;
    void Arrange(RectTransform& _self) override;

protected:
    friend void RegisterUiTypes();
    explicit HorizontalOrVerticalLayoutGroup(bool _vertical) : m_vertical(_vertical) {}
    float m_Spacing = 0.f;
    bool m_ChildControlWidth = true;
    bool m_ChildControlHeight = true;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
    bool m_vertical;
};

/// Children in a row, left to right.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

/// Children in a column, top to bottom.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

/// Children in equal cells, row by row from the upper left.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    glm::vec2 cellSize() const { return m_CellSize; }
    void SetCellSize(glm::vec2 _s);
    glm::vec2 spacing() const { return m_Spacing; }
    void SetSpacing(glm::vec2 _s);
    Constraint constraint() const { return m_Constraint; }
    void SetConstraint(Constraint _c);
    int constraintCount() const { return m_ConstraintCount; }
    void SetConstraintCount(int _n);
    /// Columns and rows the current children fill, for a rectangle of `_innerWidth` / `_innerHeight` units.
    glm::ivec2 GridShape(int _children, float _innerWidth, float _innerHeight) const;

    LayoutSizes GetSizes(int _axis, float _widthHint) const override;
    void Arrange(RectTransform& _self) override;

private:
    friend void RegisterUiTypes();
    glm::vec2 m_CellSize{100.f, 100.f};
    glm::vec2 m_Spacing{0.f, 0.f};
    Constraint m_Constraint = Constraint::Flexible;
    int m_ConstraintCount = 2;
};

/// Layout sizes of an element along `_axis`: its LayoutElement, layout group or graphic, in that order of say.
LayoutSizes GetLayoutSizes(const RectTransform& _rt, int _axis, float _widthHint);

}  // namespace engine
