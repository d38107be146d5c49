/*
 * Describes the UI components to the type registry, tying text names for types, fields and
 * operations to the C++ members behind them. One function does it in a single pass: enums with
 * their named values, then components grouped by role, then the animator properties. Base types
 * are added ahead of the types that name them in Base<>. No state is kept here; the entries go to
 * the registry that TypeRegistry::Get() returns.
 */
#include "engine/ui/ui_types.hpp"

#include "engine/core/callback_list.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/material.hpp"
#include "engine/render/sprite_ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/fitters.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_particles.hpp"

namespace engine {

// Renaming a member breaks the build here, but the text beside it is not checked by the compiler,
// so a changed or mistyped string shows up only when something looks the name up. The members
// listed must be accessible from this function, either public or through friendship.
void RegisterUiTypes() {
    auto& reg = TypeRegistry::Get();

    // The numbers are written out by hand rather than taken from the enumerators, so inserting or
    // reordering an enumerator in its header means changing the matching list too; otherwise a
    // name would stand for the wrong value.
    reg.AddEnum<Canvas::RenderMode>({{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});
    reg.AddEnum<CanvasScaler::ScaleMode>({{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    reg.AddEnum<CanvasScaler::ScreenMatchMode>({{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});
    // Anchors count row by row, three to a row: value = row * 3 + column, with upper as row 0 and
    // left as column 0. MiddleRight is 1 * 3 + 2 = 5 and LowerCenter is 2 * 3 + 1 = 7.
    reg.AddEnum<TextAnchor>({{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
                             {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
    reg.AddEnum<Image::Type>({{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}});
    reg.AddEnum<Image::FillMethod>({{"Horizontal", 0}, {"Vertical", 1}});
    // BoldAndItalic (3) is Bold (1) plus Italic (2), so bit 0 reads as bold and bit 1 as italic. A
    // further independent style would have to take 4 to keep that pattern.
    reg.AddEnum<Text::FontStyle>({{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}});
    reg.AddEnum<Text::HorizontalWrapMode>({{"Wrap", 0}, {"Overflow", 1}});
    reg.AddEnum<Text::VerticalWrapMode>({{"Truncate", 0}, {"Overflow", 1}});
    reg.AddEnum<Selectable::Transition>({{"None", 0}, {"ColorTint", 1}});
    reg.AddEnum<Selectable::NavigationMode>({{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Automatic", 3}, {"Explicit", 4}});
    reg.AddEnum<Slider::Direction>({{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    reg.AddEnum<ScrollRect::MovementType>({{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
    reg.AddEnum<GridLayoutGroup::Constraint>({{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});
    reg.AddEnum<AspectRatioFitter::AspectMode>(
        {{"None", 0}, {"WidthControlsHeight", 1}, {"HeightControlsWidth", 2}, {"FitInParent", 3}, {"EnvelopeParent", 4}});
    reg.AddEnum<ContentSizeFitter::FitMode>({{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}});

    reg.AddComponent<RectTransform>("RectTransform")
        .Field("m_AnchorMin", &RectTransform::m_AnchorMin)
        .Field("m_AnchorMax", &RectTransform::m_AnchorMax)
        .Field("m_Pivot", &RectTransform::m_Pivot)
        .Field("m_AnchoredPosition", &RectTransform::m_AnchoredPosition)
        .Field("m_SizeDelta", &RectTransform::m_SizeDelta);

    reg.AddComponent<Canvas>("Canvas").Field("m_SortingOrder", &Canvas::m_SortingOrder).Field("m_RenderMode", &Canvas::m_RenderMode);
    // m_MatchWidthOrHeight is the one entry here given as a getter and setter pair, so it is
    // written through SetMatchWidthOrHeight while its neighbours are bound to the members
    // themselves. It is separate from the ScreenMatchMode value called MatchWidthOrHeight.
    reg.AddComponent<CanvasScaler>("CanvasScaler")
        .Field("m_UiScaleMode", &CanvasScaler::m_UiScaleMode)
        .Field("m_ReferenceResolution", &CanvasScaler::m_ReferenceResolution)
        .Field("m_ScreenMatchMode", &CanvasScaler::m_ScreenMatchMode)
        .Property("m_MatchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight)
        .Field("m_ScaleFactor", &CanvasScaler::m_ScaleFactor);

    // Registered in its own right and then named as the base of Image, UiParticles and Text, so
    // colour, raycast flag, material and the two operations are listed once here and not repeated
    // for those types.
    reg.AddComponent<Graphic>("Graphic")
        .Field("m_Color", &Graphic::m_Color)
        .Field("m_RaycastTarget", &Graphic::m_RaycastTarget)
        .Field("m_Material", &Graphic::m_Material)
        .Op("SetAlpha", &Graphic::SetAlpha)
        .Op("SetRaycastTarget", &Graphic::SetRaycastTarget);
    // The fill amount has two entries: the field m_FillAmount, bound to the member, and the
    // operation SetFillAmount, which runs the method.
    reg.AddComponent<Image>("Image")
        .Base<Graphic>()
        .Field("m_Sprite", &Image::m_Sprite)
        .Field("m_Type", &Image::m_Type)
        .Field("m_PreserveAspect", &Image::m_PreserveAspect)
        .Field("m_FillAmount", &Image::m_FillAmount)
        .Field("m_FillMethod", &Image::m_FillMethod)
        .Field("m_FillOrigin", &Image::m_FillOrigin)
        .Field("m_Border", &Image::m_Border)
        .Field("m_FillCenter", &Image::m_FillCenter)
        .Op("SetFillAmount", &Image::SetFillAmount);
    reg.AddComponent<UiParticles>("UiParticles").Base<Graphic>();
    // Text, font and font size go through accessors, so writing them by name runs the same setters
    // that C++ callers use. Writing m_Text and invoking the SetText operation therefore both end
    // in Text::SetText. The entries from m_FontStyle to m_MaxSize are bound directly to members.
    reg.AddComponent<Text>("Text")
        .Base<Graphic>()
        .Property("m_Text", &Text::text, &Text::SetText)
        .Property("m_Font", &Text::font, &Text::SetFont)
        .Property("m_FontSize", &Text::fontSize, &Text::SetFontSize)
        .Field("m_FontStyle", &Text::m_FontStyle)
        .Field("m_Alignment", &Text::m_Alignment)
        .Field("m_HorizontalOverflow", &Text::m_HorizontalOverflow)
        .Field("m_VerticalOverflow", &Text::m_VerticalOverflow)
        .Field("m_LineSpacing", &Text::m_LineSpacing)
        .Field("m_RichText", &Text::m_RichText)
        .Field("m_BestFit", &Text::m_BestFit)
        .Field("m_MinSize", &Text::m_MinSize)
        .Field("m_MaxSize", &Text::m_MaxSize)
        .Op("SetText", &Text::SetText);

    reg.AddComponent<Shadow>("Shadow")
        .Field("m_EffectColor", &Shadow::m_EffectColor)
        .Field("m_EffectDistance", &Shadow::m_EffectDistance)
        .Field("m_UseGraphicAlpha", &Shadow::m_UseGraphicAlpha);
    reg.AddComponent<Outline>("Outline").Base<Shadow>();
    reg.AddComponent<RectMask2D>("RectMask2D");

    reg.AddComponent<LayoutElement>("LayoutElement")
        .Field("m_IgnoreLayout", &LayoutElement::m_IgnoreLayout)
        .Field("m_MinWidth", &LayoutElement::m_MinWidth)
        .Field("m_MinHeight", &LayoutElement::m_MinHeight)
        .Field("m_PreferredWidth", &LayoutElement::m_PreferredWidth)
        .Field("m_PreferredHeight", &LayoutElement::m_PreferredHeight)
        .Field("m_FlexibleWidth", &LayoutElement::m_FlexibleWidth)
        .Field("m_FlexibleHeight", &LayoutElement::m_FlexibleHeight);
    // The root of a three-level chain: HorizontalLayoutGroup and VerticalLayoutGroup build on
    // HorizontalOrVerticalLayoutGroup, which builds on this. Padding and child alignment are
    // listed here alone, and the grid takes them from here as well.
    reg.AddComponent<LayoutGroup>("LayoutGroup").Field("m_Padding", &LayoutGroup::m_Padding).Field("m_ChildAlignment", &LayoutGroup::m_ChildAlignment);
    using HV = HorizontalOrVerticalLayoutGroup;
    reg.AddComponent<HV>("HorizontalOrVerticalLayoutGroup")
        .Base<LayoutGroup>()
        .Field("m_Spacing", &HV::m_Spacing)
        .Field("m_ChildControlWidth", &HV::m_ChildControlWidth)
        .Field("m_ChildControlHeight", &HV::m_ChildControlHeight)
        .Field("m_ChildForceExpandWidth", &HV::m_ChildForceExpandWidth)
        .Field("m_ChildForceExpandHeight", &HV::m_ChildForceExpandHeight);
    reg.AddComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<HV>();
    reg.AddComponent<VerticalLayoutGroup>("VerticalLayoutGroup").Base<HV>();
    // Its m_Spacing is a member of GridLayoutGroup, not the one of the row and column groups. The
    // grid names LayoutGroup directly as its base, so the two entries of that name do not meet in
    // one chain.
    reg.AddComponent<GridLayoutGroup>("GridLayoutGroup")
        .Base<LayoutGroup>()
        .Field("m_CellSize", &GridLayoutGroup::m_CellSize)
        .Field("m_Spacing", &GridLayoutGroup::m_Spacing)
        .Field("m_Constraint", &GridLayoutGroup::m_Constraint)
        .Field("m_ConstraintCount", &GridLayoutGroup::m_ConstraintCount);
    reg.AddComponent<AspectRatioFitter>("AspectRatioFitter")
        .Field("m_AspectMode", &AspectRatioFitter::m_AspectMode)
        .Field("m_AspectRatio", &AspectRatioFitter::m_AspectRatio);
    reg.AddComponent<ContentSizeFitter>("ContentSizeFitter")
        .Field("m_HorizontalFit", &ContentSizeFitter::m_HorizontalFit)
        .Field("m_VerticalFit", &ContentSizeFitter::m_VerticalFit);

    // Button and Slider share these entries through Base<Selectable>, so one added or renamed here
    // affects both.
    reg.AddComponent<Selectable>("Selectable")
        .Field("m_Interactable", &Selectable::m_Interactable)
        .Field("m_Transition", &Selectable::m_Transition)
        .Field("m_TargetGraphic", &Selectable::m_TargetGraphic)
        .Field("m_NormalColor", &Selectable::m_NormalColor)
        .Field("m_HighlightedColor", &Selectable::m_HighlightedColor)
        .Field("m_PressedColor", &Selectable::m_PressedColor)
        .Field("m_SelectedColor", &Selectable::m_SelectedColor)
        .Field("m_DisabledColor", &Selectable::m_DisabledColor)
        .Field("m_ColorMultiplier", &Selectable::m_ColorMultiplier)
        .Field("m_FadeDuration", &Selectable::m_FadeDuration)
        .Field("m_Navigation", &Selectable::m_Navigation)
        .Field("m_SelectOnUp", &Selectable::m_SelectOnUp)
        .Field("m_SelectOnDown", &Selectable::m_SelectOnDown)
        .Field("m_SelectOnLeft", &Selectable::m_SelectOnLeft)
        .Field("m_SelectOnRight", &Selectable::m_SelectOnRight)
        .Op("Select", &Selectable::Select)
        .Op("SetInteractable", &Selectable::SetInteractable);
    reg.AddComponent<Button>("Button").Base<Selectable>().Field("m_OnClick", &Button::m_OnClick).Op("Press", &Button::Press);
    reg.AddComponent<Slider>("Slider")
        .Base<Selectable>()
        .Field("m_MinValue", &Slider::m_MinValue)
        .Field("m_MaxValue", &Slider::m_MaxValue)
        .Field("m_Value", &Slider::m_Value)
        .Field("m_WholeNumbers", &Slider::m_WholeNumbers)
        .Field("m_Direction", &Slider::m_Direction)
        .Field("m_FillRect", &Slider::m_FillRect)
        .Field("m_HandleRect", &Slider::m_HandleRect)
        .Field("m_OnValueChanged", &Slider::m_OnValueChanged)
        .Op("SetValue", &Slider::SetValue);
    // The normalized scroll position has no field entry; by name it is set through the two
    // operations below, one per axis.
    reg.AddComponent<ScrollRect>("ScrollRect")
        .Field("m_Content", &ScrollRect::m_Content)
        .Field("m_Viewport", &ScrollRect::m_Viewport)
        .Field("m_Horizontal", &ScrollRect::m_Horizontal)
        .Field("m_Vertical", &ScrollRect::m_Vertical)
        .Field("m_MovementType", &ScrollRect::m_MovementType)
        .Field("m_Elasticity", &ScrollRect::m_Elasticity)
        .Field("m_Inertia", &ScrollRect::m_Inertia)
        .Field("m_DecelerationRate", &ScrollRect::m_DecelerationRate)
        .Field("m_OnValueChanged", &ScrollRect::m_OnValueChanged)
        .Op("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .Op("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
        .Op("StopMovement", &ScrollRect::StopMovement);
    reg.AddComponent<EventSystem>("EventSystem")
        .Field("m_FirstSelected", &EventSystem::m_FirstSelected)
        .Field("m_DragThreshold", &EventSystem::m_DragThreshold)
        .Field("m_SendNavigationEvents", &EventSystem::m_SendNavigationEvents);

    // Runs after the components above have been added; keep new component entries ahead of it so
    // that this still holds.
    RegisterUiAnimProperties();
}

}  // namespace engine
