/*
 * Measures layout groups and places their children. Sizes travel up through GetLayoutSizes, which
 * asks an element's group or graphics and so recurses through nested groups; positions travel down
 * through Arrange, which divides the group's rectangle and hands each child to Place. Measuring
 * and arranging both take their children from LayoutChildren and so apply the same filter. Arrange
 * reads the group's current rectangle, so the group's own size has to be settled before its
 * children are arranged. Setters store their value and mark the layout dirty.
 */
#include "engine/ui/layout_group.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

// The size a child has from its own data, in its parent's rectangle of `_parentSize`.
glm::vec2 OwnSize(const RectTransform& _rt, glm::vec2 _parentSize) {
    // Anchors spanning half of a 400 wide parent with a size delta of 20 give 220.
    return (_rt.anchorMax() - _rt.anchorMin()) * _parentSize + _rt.sizeDelta();
}

}  // namespace

// An enabled group decides alone, so a background image on the same element does not count.
// Otherwise the first enabled graphic that answers wins. LayoutElement values are laid on top of
// either, field by field.
LayoutSizes GetLayoutSizes(const RectTransform& _rt, int _axis, float _widthHint) {
    LayoutSizes s;
    const UiComponents& ui = _rt.uiComponents();
    if (auto* g = ui.group; g && g->isActiveAndEnabled()) {
        s = g->GetSizes(_axis, _widthHint);
    } else {
        for (Graphic* gr : ui.graphics)
            if (gr->isActiveAndEnabled() && gr->LayoutSizes(_axis, _widthHint, s.min, s.preferred)) break;
    }
    if (auto* le = ui.layoutElement; le && le->isActiveAndEnabled()) {
        const float mn = _axis == 0 ? le->minWidth() : le->minHeight();
        const float pr = _axis == 0 ? le->preferredWidth() : le->preferredHeight();
        const float fl = _axis == 0 ? le->flexibleWidth() : le->flexibleHeight();
        if (mn >= 0.f) s.min = mn;
        if (pr >= 0.f) s.preferred = pr;
        if (fl >= 0.f) s.flexible = fl;
    }
    // An override can lift the minimum over the preferred size: 80 against 50 makes both 80.
    // Arrange relies on this order when it clamps and when it blends from minimum to preferred.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

void LayoutGroup::SetPadding(glm::vec4 _p) { m_Padding = _p, UiSystem::MarkLayoutDirty(); }
void LayoutGroup::SetChildAlignment(TextAnchor _a) { m_ChildAlignment = _a, UiSystem::MarkLayoutDirty(); }

// Sibling order is kept and becomes the placement order. Skipped children leave no gap, as the
// groups count only what is returned here.
std::vector<RectTransform*> LayoutGroup::LayoutChildren(const RectTransform& _self) {
    std::vector<RectTransform*> out;
    const Transform& t = _self.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        Entity& c = t.GetChild(i).entity();
        if (!c.activeInHierarchy()) continue;
        auto* rt = RectTransform::Of(c);
        if (!rt) continue;
        if (auto* le = rt->uiComponents().layoutElement; le && le->isActiveAndEnabled() && le->ignoreLayout()) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform& _child, float _left, float _top, glm::vec2 _size) {
    const glm::vec2 p = _child.pivot();
    // Anchors the child to the parent's top left corner, so its size delta is its full size.
    // Offsets count downwards but y points up, hence the minus: a 100 × 40 child with a centred
    // pivot at left 10, top 20 gets position (60, -40).
    _child.SetDriven({0.f, 1.f}, {0.f, 1.f}, {_left + p.x * _size.x, -(_top + (1.f - p.y) * _size.y)}, _size);
}

// ---- Horizontal / vertical -----------------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::SetSpacing(float _s) { m_Spacing = _s, UiSystem::MarkLayoutDirty(); }
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool _on) { m_ChildControlWidth = _on, UiSystem::MarkLayoutDirty(); }
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool _on) { m_ChildControlHeight = _on, UiSystem::MarkLayoutDirty(); }
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool _on) { m_ChildForceExpandWidth = _on, UiSystem::MarkLayoutDirty(); }
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool _on) { m_ChildForceExpandHeight = _on, UiSystem::MarkLayoutDirty(); }

// Adds sizes up along the group's direction and takes the largest across it. Preferred sizes 50
// and 70 with spacing 10 and padding 5 + 5 give 140 along and 80 across.
LayoutSizes HorizontalOrVerticalLayoutGroup::GetSizes(int _axis, float _widthHint) const {
    const RectTransform* self = rectTransform();
    LayoutSizes out;
    if (!self) return out;
    const int along = m_vertical ? 1 : 0;
    const bool control = _axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const bool expand = _axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    const float pad = _axis == 0 ? m_Padding.x + m_Padding.y : m_Padding.z + m_Padding.w;
    const auto children = LayoutChildren(*self);
    // A positive hint replaces the current width, so the group can be measured at a width it has
    // not been given yet.
    const float innerWidth = (_widthHint > 0.f ? _widthHint : self->rect().width) - m_Padding.x - m_Padding.y;
    for (RectTransform* c : children) {
        LayoutSizes cs;
        if (control) {
            // Heights may depend on width: a vertical group that controls widths measures children
            // at its inner width, other groups at each child's own preferred width.
            const float hint = m_vertical && m_ChildControlWidth ? innerWidth : GetLayoutSizes(*c, 0, 0.f).preferred;
            cs = GetLayoutSizes(*c, _axis, _axis == 1 ? hint : 0.f);
        } else {
            // With minimum and preferred equal, a child the group does not control cannot be
            // squeezed.
            cs.min = cs.preferred = OwnSize(*c, self->rect().size())[_axis];
        }
        if (expand) cs.flexible = std::max(cs.flexible, 1.f);
        if (_axis == along) {
            out.min += cs.min;
            out.preferred += cs.preferred;
            out.flexible += cs.flexible;
        } else {
            out.min = std::max(out.min, cs.min);
            out.preferred = std::max(out.preferred, cs.preferred);
            out.flexible = std::max(out.flexible, cs.flexible);
        }
    }
    if (_axis == along && children.size() > 1) {
        out.min += m_Spacing * float(children.size() - 1);
        out.preferred += m_Spacing * float(children.size() - 1);
    }
    out.min += pad;
    out.preferred += pad;
    return out;
}

// Works out the cross sizes, then the sizes and start positions along the group, and places the
// children only when both axes are known.
void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& _self) {
    const auto children = LayoutChildren(_self);
    if (children.empty()) return;
    const UiRect r = _self.rect();
    const glm::vec2 inner(r.width - m_Padding.x - m_Padding.y, r.height - m_Padding.z - m_Padding.w);
    const int along = m_vertical ? 1 : 0, cross = 1 - along;
    const bool control[2] = {m_ChildControlWidth, m_ChildControlHeight};
    const bool expand[2] = {m_ChildForceExpandWidth, m_ChildForceExpandHeight};
    const glm::vec2 align = AnchorPoint(m_ChildAlignment);
    // Alignment factors measured from the start edge: left for x, top for y.
    const float alignFrom[2] = {align.x, 1.f - align.y};
    const float padStart[2] = {m_Padding.x, m_Padding.z};

    const std::size_t n = children.size();
    std::vector<glm::vec2> sizes(n);
    std::vector<LayoutSizes> alongSizes(n);
    // Cross-axis sizes first: a vertical group's width decides its texts' heights.
    for (int pass = 0; pass < 2; ++pass) {
        const int axis = pass == 0 ? (m_vertical ? 0 : 1) : (m_vertical ? 1 : 0);
        if (axis == cross) {
            for (std::size_t i = 0; i < n; ++i) {
                float s;
                if (control[axis]) {
                    // In a horizontal group heights come first, while sizes[i].x is still 0, so
                    // the preferred width serves as the hint.
                    const float hint = axis == 1 ? (sizes[i].x > 0.f ? sizes[i].x : GetLayoutSizes(*children[i], 0, 0.f).preferred) : 0.f;
                    LayoutSizes cs = GetLayoutSizes(*children[i], axis, hint);
                    if (expand[axis]) cs.flexible = std::max(cs.flexible, 1.f);
                    // With 200 available, minimum 50 and preferred 120, the child gets 120, or 200
                    // if it is flexible. With only 30 available it keeps 50 and overflows. The
                    // upper bound is never below the minimum, as std::clamp requires.
                    s = std::clamp(inner[axis], cs.min, cs.flexible > 0.f ? std::max(cs.min, inner[axis]) : cs.preferred);
                } else {
                    s = OwnSize(*children[i], r.size())[axis];
                }
                sizes[i][axis] = s;
            }
        } else {
            float totalMin = 0.f, totalPref = 0.f, totalFlex = 0.f;
            for (std::size_t i = 0; i < n; ++i) {
                LayoutSizes cs;
                if (control[axis]) {
                    const float hint = axis == 1 ? (sizes[i].x > 0.f ? sizes[i].x : GetLayoutSizes(*children[i], 0, 0.f).preferred) : 0.f;
                    cs = GetLayoutSizes(*children[i], axis, hint);
                } else {
                    cs.min = cs.preferred = OwnSize(*children[i], r.size())[axis];
                }
                if (expand[axis]) cs.flexible = std::max(cs.flexible, 1.f);
                alongSizes[i] = cs;
                totalMin += cs.min;
                totalPref += cs.preferred;
                totalFlex += cs.flexible;
            }
            const float spacing = m_Spacing * float(n - 1);
            const float avail = inner[axis] - spacing;
            float pos = padStart[axis];
            float extraPerFlex = 0.f;
            float t = 1.f;
            if (avail >= totalPref) {
                // Spare room goes to the flexible shares: 300 available against 200 preferred and
                // two shares gives 50 per share. Without shares the whole row or column is shifted
                // by the alignment instead.
                if (totalFlex > 0.f) extraPerFlex = (avail - totalPref) / totalFlex;
                else pos += (avail - totalPref) * alignFrom[axis];
            } else if (totalPref > totalMin) {
                // Too little room shrinks all children by the same fraction of their slack:
                // minimum 100, preferred 200 and 150 available give t = 0.5. Below the total
                // minimum t is 0 and the children run over the edge.
                t = std::clamp((avail - totalMin) / (totalPref - totalMin), 0.f, 1.f);
            }
            for (std::size_t i = 0; i < n; ++i) {
                const LayoutSizes& cs = alongSizes[i];
                const float slot = cs.min + (cs.preferred - cs.min) * t + cs.flexible * extraPerFlex;
                // A child whose size the group does not set keeps it and sits in its slot by the alignment.
                const float size = control[axis] ? slot : cs.preferred;
                sizes[i][axis] = size;
                // A 60 wide child in a slot of 100 with a centred alignment starts 20 into the
                // slot.
                const float offsetInSlot = control[axis] ? 0.f : (slot - size) * alignFrom[axis];
                // cs refers to this same entry, so the write has to come after slot and size have
                // been computed from it.
                alongSizes[i].min = pos + offsetInSlot;  // reuse as the start position
                pos += slot + m_Spacing;
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        // An oversized child gives a negative remainder: 140 in an inner size of 100, centred,
        // starts 20 before the padding edge and overhangs both sides equally.
        const float crossStart = padStart[cross] + (inner[cross] - sizes[i][cross]) * alignFrom[cross];
        const float alongStart = alongSizes[i].min;
        const float left = m_vertical ? crossStart : alongStart;
        const float top = m_vertical ? alongStart : crossStart;
        Place(*children[i], left, top, sizes[i]);
    }
}

// ---- Grid ---------------------------------------------------------------------------------------------------

void GridLayoutGroup::SetCellSize(glm::vec2 _s) { m_CellSize = _s, UiSystem::MarkLayoutDirty(); }
void GridLayoutGroup::SetSpacing(glm::vec2 _s) { m_Spacing = _s, UiSystem::MarkLayoutDirty(); }
void GridLayoutGroup::SetConstraint(Constraint _c) { m_Constraint = _c, UiSystem::MarkLayoutDirty(); }
void GridLayoutGroup::SetConstraintCount(int _n) { m_ConstraintCount = std::max(1, _n), UiSystem::MarkLayoutDirty(); }

// Returns columns and rows. The count is held at 1 or more because it is used as a divisor, and
// the integer divisions round up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
glm::ivec2 GridLayoutGroup::GridShape(int _children, float _innerWidth, float _innerHeight) const {
    const int n = std::max(0, _children);
    const int count = std::max(1, m_ConstraintCount);
    int cols = 1, rows = 1;
    if (m_Constraint == Constraint::FixedColumnCount) {
        cols = count;
        rows = n == 0 ? 0 : (n + cols - 1) / cols;
    } else if (m_Constraint == Constraint::FixedRowCount) {
        rows = count;
        cols = n == 0 ? 0 : (n + rows - 1) / rows;
    } else {
        const float step = m_CellSize.x + m_Spacing.x;
        // The last column has no spacing after it, so one spacing is added before dividing: width
        // 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps a
        // rounding error from losing a column that just fits, and one column is the least even if
        // the cell is wider than the group.
        cols = step > 0.f ? std::max(1, static_cast<int>(std::floor((_innerWidth + m_Spacing.x + 0.001f) / step))) : 1;
        rows = n == 0 ? 0 : (n + cols - 1) / cols;
        (void)_innerHeight;
    }
    return {cols, rows};
}

LayoutSizes GridLayoutGroup::GetSizes(int _axis, float _widthHint) const {
    LayoutSizes out;
    const RectTransform* self = rectTransform();
    if (!self) return out;
    const int n = static_cast<int>(LayoutChildren(*self).size());
    const float innerWidth = (_widthHint > 0.f ? _widthHint : self->rect().width) - m_Padding.x - m_Padding.y;
    const glm::ivec2 shape = GridShape(n, innerWidth, 0.f);
    if (_axis == 0) {
        // With no fixed count the preferred width aims at a square grid, so 7 children ask for 3
        // columns, while the minimum is a single column.
        const int cols = m_Constraint == Constraint::Flexible ? std::max(1, static_cast<int>(std::ceil(std::sqrt(float(std::max(1, n)))))) : shape.x;
        const int minCols = m_Constraint == Constraint::Flexible ? 1 : shape.x;
        out.preferred = m_Padding.x + m_Padding.y + cols * m_CellSize.x + std::max(0, cols - 1) * m_Spacing.x;
        out.min = m_Padding.x + m_Padding.y + minCols * m_CellSize.x + std::max(0, minCols - 1) * m_Spacing.x;
    } else {
        const int rows = shape.y;
        // The row count follows from the inner width, so a flexible grid's height is right only
        // for the width hint given. It has no slack between minimum and preferred.
        out.min = out.preferred = m_Padding.z + m_Padding.w + rows * m_CellSize.y + std::max(0, rows - 1) * m_Spacing.y;
    }
    return out;
}

void GridLayoutGroup::Arrange(RectTransform& _self) {
    const auto children = LayoutChildren(_self);
    if (children.empty()) return;
    const UiRect r = _self.rect();
    const glm::vec2 inner(r.width - m_Padding.x - m_Padding.y, r.height - m_Padding.z - m_Padding.w);
    const int n = static_cast<int>(children.size());
    const glm::ivec2 shape = GridShape(n, inner.x, inner.y);
    const int cols = std::max(1, shape.x);
    // Alignment uses the cells actually filled.
    const int usedCols = std::clamp(cols, 1, n);
    // Recounted from the columns, as a fixed row count may not be filled: 5 children with 4 rows
    // get 2 columns and use 3 rows.
    const int usedRows = std::max(1, (n + cols - 1) / cols);
    const glm::vec2 required(usedCols * m_CellSize.x + (usedCols - 1) * m_Spacing.x, usedRows * m_CellSize.y + (usedRows - 1) * m_Spacing.y);
    const glm::vec2 align = AnchorPoint(m_ChildAlignment);
    // An inner width of 400 with 320 of cells leaves 80, so a centred grid starts 40 past the left
    // padding.
    const float startX = m_Padding.x + (inner.x - required.x) * align.x;
    const float startY = m_Padding.z + (inner.y - required.y) * (1.f - align.y);
    for (int i = 0; i < n; ++i) {
        // Cells fill row by row from the top left, also when the row count is the fixed one.
        const int col = i % cols, row = i / cols;
        Place(*children[static_cast<std::size_t>(i)], startX + col * (m_CellSize.x + m_Spacing.x), startY + row * (m_CellSize.y + m_Spacing.y), m_CellSize);
    }
}

}  // namespace engine
