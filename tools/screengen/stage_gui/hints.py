"""The tutorial-hint section of the stage GUI: one hint card per move a tutorial volume can teach.

Every stage carries the same cards; `TutorialHintVolumes` hands each of the stage's tutorial volumes the card of
the move it teaches. A card shows the gesture and its text on touch, the key and its text on desktop.
Answers hint_<move> for each card (see stage_gui/__init__.py).
"""
from kit import BODY, INK, UI, comp, rect

# (move, TutorialType, touch picture, touch text, desktop key cap or picture, desktop text)
HINTS = [
    ("jump", "Tap", "gesture_tap", "tutorial_tap", "space", "tutorial_key_tap"),
    ("double_jump", "Tap", "gesture_tap", "tutorial_double_jump", "space", "tutorial_key_double_jump"),
    ("wall_jump", "Tap", "gesture_tap", "tutorial_wall_jump", "space", "tutorial_key_wall_jump"),
    ("climb", "SliceUp", "gesture_swipe_up", "tutorial_slice_up", "arrow_up", "tutorial_key_slice_up"),
    ("duck", "SliceDown", "gesture_swipe_down", "tutorial_slice_down", "arrow_down", "tutorial_key_slice_down"),
]

FIELDS = {"jump": "m_jumpHint", "double_jump": "m_doubleJumpHint", "wall_jump": "m_wallJumpHint", "climb": "m_climbHint",
          "duck": "m_duckHint"}

CARD_POS = (480, 20)     # right of the middle, below the sentences: clear of her start, the feather and the pause button
CARD_SIZE = (460, 420)
PICTURE_POS = (0, 65)
TEXT_POS = (0, -118)
TEXT_BOX = (420, 130)


def _key_cap(s, parent):
    """The space bar: a wide pill with a bar on it, read the same in every language."""
    cap = s.image(parent, "SpaceKey", UI + "button_wide_normal", pos=PICTURE_POS, size=(330, 116), preserve=False, sliced=True)
    s.add("Bar", cap, pos=(0, 8), components=[rect((0, 8), (200, 14)), {"type": "Image", "fields": {
        "m_Color": INK, "m_RaycastTarget": False}}])
    return cap


def _card(s, ctx, parent, move, kind, picture, text, desktop_visual, desktop_text):
    panel = s.add("Hint " + move, parent, active=False, pos=CARD_POS, components=[
        rect(CARD_POS, CARD_SIZE),
        {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "hint_panel"}, "m_Type": "Sliced", "m_RaycastTarget": False}},
        {"type": "TutorialPanelController", "fields": {"m_tutorialType": kind}}])
    # Showing a card switches its direct children on, so the flavoured groups sit one level further down.
    content = s.add("Content", panel, components=[rect(stretch=True)])
    touch = s.add("Touch", content, components=[rect(stretch=True)])
    s.image(touch, "Gesture", UI + picture, pos=PICTURE_POS, size=(200, 220))
    s.label(touch, text, size=40, colour=BODY, pos=TEXT_POS, box=TEXT_BOX, outline=False, name="Text")
    desktop = s.add("Desktop", content, components=[rect(stretch=True)])
    if desktop_visual == "space":
        _key_cap(s, desktop)
    else:
        s.image(desktop, "Key", UI + desktop_visual, pos=PICTURE_POS, size=(150, 150))
    s.label(desktop, desktop_text, size=36, colour=BODY, pos=TEXT_POS, box=TEXT_BOX, outline=False, name="Text")
    ctx["touch_only"].append(touch)
    ctx["desktop_only"].append(desktop)
    return panel


def add(s, ctx):
    layer = ctx["layers"]["hints"]
    hints = s.add("TutorialHints", layer, components=[rect(stretch=True)])
    made = {}
    for move, kind, picture, text, desktop_visual, desktop_text in HINTS:
        made["hint_" + move] = _card(s, ctx, hints, move, kind, picture, text, desktop_visual, desktop_text)
    s.entities[[e["id"] for e in s.entities].index(hints)]["components"].append(
        {"type": "TutorialHintVolumes", "fields": {FIELDS[m]: {"entity": made["hint_" + m]} for m, *_ in HINTS}})
    return made
