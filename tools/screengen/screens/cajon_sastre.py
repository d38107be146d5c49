"""The extra-stage selection: three difficulty panels of groups of five stage buttons, opened by the extra feathers,
the arrows hinting at the other difficulties and the stage pop-up shared with the map."""
import os

from kit import *  # noqa: F401,F403  the shared builders read best unqualified in a layout
from screens.mapa import stage_popup

GROUP_TEMPLATE = "templates/ui/extras/group_panel.json"
BUTTON_TEMPLATE = "templates/ui/extras/stage_button.json"
DIFFICULTIES = [("easy", "extra_easy"), ("middle", "extra_middle"), ("hard", "extra_hard")]
# Group 0 is always open; group k needs INITIAL + k x FACTOR extra feathers. Every extra stage holds a feather and
# all three panels share the count, so the first k groups of the three panels give 15 k feathers: each threshold is
# reachable from the groups open before it.
INITIAL_FEATHERS = 5
FEATHERS_FACTOR = 10
GROUP_SIZE = (1240, 200)
BUTTON = (150, 160)
# Canvas units above the first row and below the last: the selected button's ring (240 high, raised by RAISED)
# reaches 34 past its 200-unit row, and 16 more keep it off the view's edge. The view shows three rows and the
# room above them; the third row's buttons still show whole.
ROW_ROOM = 50
BUTTON_ANIMATOR = "animators/extra_button.json"
CLIPS = "animators/clips/"


def button_animator():
    """An open stage not passed yet greets the player with a bounce when the screen opens ("Animate"); the selected
    stage rises and stays raised ("Selected"), and sinks back when the selection leaves; a press squashes it
    ("Pressed"). Only the moves write the button's scale: the resting states have no clip, so a still screen lays
    out nothing."""
    return {
        "parameters": [{"name": "Animate", "type": "trigger"}, {"name": "Selected", "type": "bool"},
                       {"name": "Pressed", "type": "trigger"}],
        "defaultState": "Rest",
        "states": [{"name": "Rest"},
                   {"name": "Bounce", "clip": CLIPS + "extra_button_bounce.json"},
                   {"name": "Raise", "clip": CLIPS + "extra_button_raise.json"},
                   {"name": "Raised"},
                   {"name": "Lower", "clip": CLIPS + "extra_button_lower.json"},
                   {"name": "Press", "clip": CLIPS + "extra_button_press.json"}],
        "transitions": [
            {"from": "AnyState", "to": "Press", "conditions": [{"param": "Pressed"}]},
            {"from": "Rest", "to": "Raise", "conditions": [{"param": "Selected"}]},
            {"from": "Rest", "to": "Bounce", "conditions": [{"param": "Animate"}]},
            {"from": "Bounce", "to": "Raise", "conditions": [{"param": "Selected"}]},
            {"from": "Bounce", "to": "Rest", "exitTime": 1},
            {"from": "Raise", "to": "Lower", "conditions": [{"param": "Selected", "equals": False}]},
            {"from": "Raise", "to": "Raised", "exitTime": 1},
            {"from": "Raised", "to": "Lower", "conditions": [{"param": "Selected", "equals": False}]},
            {"from": "Lower", "to": "Raise", "conditions": [{"param": "Selected"}]},
            {"from": "Lower", "to": "Rest", "exitTime": 1},
            {"from": "Press", "to": "Raised", "exitTime": 1, "conditions": [{"param": "Selected"}]},
            {"from": "Press", "to": "Lower", "exitTime": 1, "conditions": [{"param": "Selected", "equals": False}]}]}


def scale(keys):
    return {"loop": False, "curves": {"scale.x": keys, "scale.y": keys}}


RAISED = 1.12
BUTTON_CLIPS = {
    "extra_button_bounce.json": scale([[0, 1], [0.18, 1.08], [0.4, 1]]),
    "extra_button_raise.json": scale([[0, 1], [0.12, RAISED]]),
    "extra_button_lower.json": scale([[0, RAISED], [0.12, 1]]),
    "extra_button_press.json": scale([[0, RAISED], [0.08, 0.9], [0.22, RAISED]]),
}


def stage_button_template():
    """A stage button: its number, its feather once passed, the selection ring; the tap opens the pop-up."""
    return {"entities": [
        {"id": 1, "name": "StageButton", "components": [
            rect(size=BUTTON),
            {"type": "LayoutElement", "fields": {"m_PreferredWidth": BUTTON[0], "m_PreferredHeight": BUTTON[1]}},
            {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "extra_button_locked"}, "m_PreserveAspect": True}},
            {"type": "Button", "fields": dict(BUTTON_COLOURS, m_TargetGraphic=comp(1, "Image"),
                                              m_OnClick=[call(comp(1, "DeruzeBoxButtonController"), "LoadPopUp")])},
            {"type": "Animator", "fields": {"m_Controller": {"controller": BUTTON_ANIMATOR}}},
            {"type": "DeruzeBoxButtonController", "fields": {
                "m_buttonEasySprite": {"sprite": UI + "extra_button_easy"},
                "m_buttonMiddleSprite": {"sprite": UI + "extra_button_middle"},
                "m_buttonHardSprite": {"sprite": UI + "extra_button_hard"},
                "m_disabledSprite": {"sprite": UI + "extra_button_locked"},
                "m_stageText": comp(2, "Text"), "m_sprite": comp(1, "Image"), "m_featherImage": comp(3, "Image"),
                "m_Selector": {"entity": 4}}}]},
        {"id": 2, "name": "Number", "parent": 1, "components": [
            rect((0, 8), (140, 90)),
            {"type": "Text", "fields": {"m_Text": "1", "m_FontSize": 60, "m_FontStyle": "Bold", "m_Color": CREAM_TEXT,
                                        "m_Alignment": "MiddleCenter", "m_RaycastTarget": False}},
            {"type": "Outline", "fields": {"m_EffectColor": INK, "m_EffectDistance": [2, -2]}}]},
        {"id": 3, "name": "Feather", "parent": 1, "active": False, "components": [
            rect((50, -56), (56, 56)),
            {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "hud_feather"}, "m_RaycastTarget": False}}]},
        # The ring around the selected stage with keys or a pad (the controller shows it); as big against the
        # button as the map's ring against its points.
        {"id": 4, "name": "Selector", "parent": 1, "active": False, "components": [
            rect((0, 0), (240, 240)),
            {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "selector_ring"}, "m_RaycastTarget": False}}]},
    ]}


def group_template():
    """A group of five buttons: the feathers it needs at its left, the lace over it while it is locked."""
    return {"entities": [
        {"id": 1, "name": "Group", "components": [
            rect(size=GROUP_SIZE),
            {"type": "LayoutElement", "fields": {"m_PreferredWidth": GROUP_SIZE[0], "m_PreferredHeight": GROUP_SIZE[1]}},
            {"type": "DeruzeBoxGroupStagesPanel", "fields": {
                "m_stageButtonPrefab": {"template": BUTTON_TEMPLATE}, "m_laceImage": comp(6, "Image"),
                "m_totalFeathersText": comp(4, "Text"), "m_horizontalLayout": {"entity": 2}}}]},
        {"id": 2, "name": "Buttons", "parent": 1, "components": [
            rect((90, 0), (1020, 180)),
            {"type": "HorizontalLayoutGroup", "fields": {"m_Spacing": 60, "m_ChildAlignment": "MiddleCenter",
                                                          "m_ChildControlWidth": False, "m_ChildControlHeight": False,
                                                          "m_ChildForceExpandWidth": False, "m_ChildForceExpandHeight": False}}]},
        {"id": 3, "name": "Need", "parent": 1, "components": [rect((-530, 0), (160, 180))]},
        {"id": 4, "name": "NeedCount", "parent": 3, "components": [
            rect((0, -44), (160, 70)),
            {"type": "Text", "fields": {"m_Text": "0", "m_FontSize": 48, "m_Color": TITLE, "m_Alignment": "MiddleCenter",
                                        "m_RaycastTarget": False}}]},
        {"id": 5, "name": "NeedFeather", "parent": 3, "components": [
            rect((0, 34), (84, 84)),
            {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "hud_feather"}, "m_RaycastTarget": False}}]},
        # The lace keeps taps off the buttons of a locked group.
        {"id": 6, "name": "Lace", "parent": 1, "components": [
            rect((90, 0), (1040, 200)),
            {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "lace"}, "m_RaycastTarget": True}}]},
    ]}


def cajon_sastre():
    s = Scene()
    s.add("Main Camera", tag="MainCamera", components=[
        {"type": "Camera", "fields": {"m_OrthographicSize": 5.4, "m_BackgroundColor": "#9fd7f5"}}])
    s.add("EventSystem", tag="EventSystem", components=[{"type": "EventSystem"}])
    music = s.add("MenuMusic", components=[{"type": "MusicManagerController"}])
    s.add("Start", components=[{"type": "OnStartEvent", "fields": {
        "m_OnInitEvent": [call(comp(music, "MusicManagerController"), "StartTheme", "Menu")]}}])
    scaler = {"type": "CanvasScaler", "fields": {"m_UiScaleMode": "ScaleWithScreenSize", "m_ReferenceResolution": [1920, 1080],
                                                 "m_ScreenMatchMode": "MatchWidthOrHeight", "m_MatchWidthOrHeight": 1}}
    # The pop-up has a canvas of its own above the screen, made first: its close button takes the back press
    # before the screen's back button does.
    top = s.add("PopUpCanvas", tag="Canvas", components=[rect(), {"type": "Canvas", "fields": {"m_SortingOrder": 10}}, scaler])
    popup = stage_popup(s, top, panel="StagePopUp")
    for e in s.entities:
        if e.get("name") == "PopUpClose":
            e.setdefault("components", []).append({"type": "MainMenuBackButtonController"})
    s.add("DissolvePanel", top, template="templates/ui/dissolve_overlay.json")

    canvas = s.add("Canvas", tag="Canvas", components=[rect(), {"type": "Canvas", "fields": {"m_SortingOrder": 0}}, scaler])
    backdrop = s.add("Backdrop", canvas, components=[rect(stretch=True)])
    for layer in ["sky", "far", "mid", "near"]:
        s.image(backdrop, "Hills " + layer, "sprites/bg_hills_%s.png" % layer, stretch=True, preserve=False)
    s.label(canvas, "extra_title", size=64, colour=TITLE, pos=(-400, 470), box=(600, 90), outline=False)
    back = s.round_button(canvas, "BackButton", "icon_back", (-860, 460), [], panel="CajonSastre",
                          components=[{"type": "BackButtonController"}, {"type": "MainMenuBackButtonController"}])

    # The difficulty panels, one in front; each a scroll view of groups built from the catalogue.
    stack = s.add("Panels", canvas, pos=(150, -40), components=[rect((150, -40), (1440, 860))])
    panels, first_tab = [], None
    for d, (name, key) in enumerate(DIFFICULTIES):
        panel = s.add(name.capitalize() + "Panel", stack, components=[
            rect(stretch=True), {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "panel"}, "m_Type": "Sliced",
                                                             "m_RaycastTarget": True}}])
        panels.append(panel)
        s.label(panel, key, size=56, colour=TITLE, pos=(0, 360), box=(900, 80), outline=False, name="Difficulty " + name)
        view = s.add("ScrollView", panel, pos=(0, -40), components=[
            rect((0, -40), (GROUP_SIZE[0] + 40, 3 * GROUP_SIZE[1] + 40)),
            {"type": "Image", "fields": {"m_Color": "#00000000", "m_RaycastTarget": True}},
            {"type": "RectMask2D"}])
        content = s.add("Content", view, components=[
            rect(size=(GROUP_SIZE[0], 100), anchor=(0.5, 1), pivot=(0.5, 1)),
            {"type": "VerticalLayoutGroup", "fields": {"m_Padding": [0, 0, ROW_ROOM, ROW_ROOM], "m_Spacing": 0, "m_ChildAlignment": "UpperCenter",
                                                        "m_ChildControlWidth": False, "m_ChildControlHeight": False,
                                                        "m_ChildForceExpandWidth": False, "m_ChildForceExpandHeight": False}},
            {"type": "ContentSizeFitter", "fields": {"m_VerticalFit": "PreferredSize"}},
            {"type": "DeruzeBoxScrollViewController", "fields": {
                "m_groupStagesPrefab": {"template": GROUP_TEMPLATE}, "m_popup": comp(popup, "MapPopUpController"),
                "m_difficulty": name, "m_initialFeathers": INITIAL_FEATHERS, "m_feathersFactor": FEATHERS_FACTOR}}])
        for e in s.entities:
            if e["id"] == view:
                e["components"].append({"type": "ScrollRect", "fields": {
                    "m_Content": comp(content, "RectTransform"), "m_Horizontal": False, "m_Vertical": True,
                    "m_MovementType": "Clamped", "m_Inertia": True}})

    # Tabs for each difficulty, and the harder-button with the arrows that fade after every change.
    controller = s.add("Difficulty", canvas, components=[rect(stretch=True)])
    for d, (name, key) in enumerate(DIFFICULTIES):
        tab = s.button(canvas, "Tab" + name.capitalize(), key, (-770, 220 - d * 140),
                       [call(comp(controller, "DeruzeBoxDifficultyController"), "SelectPanel", d)], size=(300, 110),
                       panel="CajonSastre", font=40)
        first_tab = first_tab or tab
    s.button(canvas, "HarderButton", "extra_harder", (-770, -260),
             [call(comp(controller, "DeruzeBoxDifficultyController"), "IncreaseDifficulty")], size=(300, 110),
             panel="CajonSastre", font=40)
    up = s.image(canvas, "UpArrow", UI + "arrow_up", pos=(150, 420), size=(110, 100))
    down = s.image(canvas, "DownArrow", UI + "arrow_down", pos=(150, -500), size=(110, 100))
    for e in s.entities:
        if e["id"] == controller:
            e["components"].append({"type": "DeruzeBoxDifficultyController", "fields": {
                "m_easyPanel": {"entity": panels[0]}, "m_middlePanel": {"entity": panels[1]}, "m_hardPanel": {"entity": panels[2]},
                "m_UpArrow": comp(up, "Image"), "m_DownArrow": comp(down, "Image")}})
        if e["id"] == back:
            e["overrides"][1]["fields"]["m_OnClick"] = [call(comp(back, "BackButtonController"), "ReturnToMainMenu")]
    return s


def build():
    return {
        os.path.join(TEMPLATES, "extras", "stage_button.json"): stage_button_template(),
        os.path.join(TEMPLATES, "extras", "group_panel.json"): group_template(),
        os.path.join(SCENES, "CajonSastre.scene.json"): cajon_sastre(),
        os.path.join("assets", BUTTON_ANIMATOR): button_animator(),
        **{os.path.join("assets", CLIPS, name): clip for name, clip in BUTTON_CLIPS.items()},
    }
