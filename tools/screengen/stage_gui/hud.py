"""The HUD section of the stage GUI: the ability icons and the feather over the stage, and on desktop the key that
pauses.

The icons show which abilities the stage grants (a grey badge with the coloured one over it when granted); on
touch they fade with the first tap, as the pause button does. Answers icons_panel, hud_panel, hud_images and the
icon entities (see stage_gui/__init__.py).
"""
from kit import UI, call, comp, rect

TOP_LEFT = (0, 1)
TOP_RIGHT = (1, 1)
ICON_SIZE = (96, 102)
ICON_STEP = 112
FIRST_ICON_X = 230   # right of the touch pause button in the top-left corner


def _icon(s, parent, name, sprite, x):
    pos = (x, -70)
    icon = s.add(name, parent, pos=pos, components=[
        rect(pos, ICON_SIZE, anchor=TOP_LEFT),
        {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + sprite + "_off"}, "m_PreserveAspect": True, "m_RaycastTarget": False}}])
    on = s.image(icon, "Granted", UI + sprite, size=ICON_SIZE)
    _entity(s, icon)["components"].append(
        {"type": "AbilitiesController", "fields": {"m_image": {"component": [on, "Image"]}}})
    return icon


def _entity(s, i):
    return next(e for e in s.entities if e["id"] == i)


def _anchor(s, i, pos, size, anchor):
    for o in _entity(s, i).get("overrides", []):
        if o["component"] == "RectTransform":
            o["fields"] = rect(pos, size, anchor=anchor)["fields"]


def add(s, ctx):
    layer = ctx["layers"]["hud"]
    icons = s.add("Abilities", layer, components=[rect(stretch=True)])
    double_jump = _icon(s, icons, "DoubleJump", "icon_doublejump", FIRST_ICON_X)
    climb = _icon(s, icons, "Climb", "icon_climb", FIRST_ICON_X + ICON_STEP)
    skid = _icon(s, icons, "Skid", "icon_skid", FIRST_ICON_X + 2 * ICON_STEP)
    _entity(s, icons)["components"].append(
        {"type": "AbilitiesPanelController", "fields": {
            "m_DoubleJumpImage": {"entity": double_jump}, "m_ClimbImage": {"entity": climb}, "m_SkidImage": {"entity": skid}}})
    feather_pos = (FIRST_ICON_X + 3 * ICON_STEP + 16, -70)
    feather = s.add("Feather", layer, pos=feather_pos, components=[
        rect(feather_pos, (84, 96), anchor=TOP_LEFT),
        {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "hud_feather_empty"}, "m_PreserveAspect": True, "m_RaycastTarget": False}},
        {"type": "DissolveHUDController"}])
    # Desktop: the HUD is the first panel of the stack (StageHUDPanel pushes it); it tells which key pauses, and a
    # click on the key pauses too. Only the stand-alone flavour keeps it.
    desktop = s.add("DesktopHUD", layer, components=[
        {"type": "CanvasController", "fields": {"m_isStandAlone": True}},
        rect(stretch=True),
        {"type": "Image", "fields": {"m_Color": "#ffffff00", "m_RaycastTarget": False}},
        {"type": "PanelsAnimation"},
        {"type": "StageHUDPanel"}])
    key_pos = (-330, -70)
    pause = call(comp(ctx["gui"]["desktop"], "PauseMenuGUIControllerStandAlone"), "ShowPausePanel", True)
    s.add("PauseKey", desktop, pos=key_pos, components=[
        rect(key_pos, (84, 84), anchor=TOP_RIGHT),
        {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "glyph_esc"}, "m_PreserveAspect": True, "m_RaycastTarget": True}},
        {"type": "Button", "fields": {"m_OnClick": [pause]}}])
    text = s.label(desktop, "controls_key_pause", size=34, pos=(-160, -70), box=(260, 84), align="MiddleLeft", name="PauseText")
    _anchor(s, text, (-160, -70), (260, 84), TOP_RIGHT)
    return {"icons_panel": icons, "hud_panel": desktop, "hud_images": [double_jump, climb, skid, feather],
            "double_jump_image": double_jump, "climb_image": climb, "skid_image": skid, "feather_image": feather}
