"""The orientation section of the stage GUI: the notice on a touch screen held the wrong way for the stage.

The notice (OrientationPanelController) decides for itself whether it is needed: on a touch screen upright for a
horizontal stage, or lying for a vertical one, it stays on and the stage waits for it; turning the screen the
right way or a tap ends it and the heroine starts. Its switcher shows the line for the kind of stage.
Answers orientation_panel (see stage_gui/__init__.py).
"""
from kit import CREAM_TEXT, rect


def add(s, ctx):
    # Over the hint cards, under the pause and stage-end panels: on from the start so its controller can tell the
    # stage to wait; it switches itself off when it has nothing to say.
    layer = ctx["layers"]["hints"]
    panel = s.add("OrientationPanel", layer, components=[
        rect(stretch=True),
        # Taps go through to nothing: the stage waits behind it, and the controller reads the lifted finger itself.
        {"type": "Image", "fields": {"m_Color": "#1d2538e6", "m_RaycastTarget": False}},
        {"type": "OrientationPanelController", "fields": {"m_StartOnAwake": True, "m_timeToDissapear": 0}}])
    horizontal = s.label(panel, "tutorial_orientation", size=56, colour=CREAM_TEXT, pos=(0, 40), box=(1600, 160),
                         name="Horizontal")
    vertical = s.label(panel, "tutorial_orientation_vertical", size=56, colour=CREAM_TEXT, pos=(0, 40), box=(1600, 160),
                       name="Vertical")
    s.entities[[e["id"] for e in s.entities].index(vertical)]["active"] = False
    s.label(panel, "tutorial_orientation_tap", size=40, colour=CREAM_TEXT, pos=(0, -90), box=(1600, 100), outline=False,
            name="TapHint")
    s.entities[[e["id"] for e in s.entities].index(panel)]["components"].append(
        {"type": "OrientationSwitcher", "fields": {"m_Horizontal": {"entity": horizontal}, "m_Vertical": {"entity": vertical}}})
    ctx["touch_only"].append(panel)
    return {"orientation_panel": panel}
