"""The stage GUI: one template (assets/templates/stage_gui.json) laid over every stage scene.

The template is built from sections, one module each, so every screen of a running stage is written by its own
module and nobody edits another's file:

    pause.py      the pause button, the sentence panel, the pause screen, options and the leave-confirm dialog
    stage_end.py  the stage-complete, photo-unlock and feather-unlock panels
    hud.py        the HUD: ability icons and the feather
    hints.py      the tutorial hint panels
    orientation.py the notice on a touch screen held the wrong way for the stage
    assist.py     "show me" (pause screens, and the HUD after three deaths) and the stage-complete times

Contract of a section: a function `add(s, ctx)` taking the Scene being built and `ctx`, a dict of shared ids, and
answering a dict of the ids it made that others may wire to (unknown keys are ignored; readers use .get() and
tolerate a missing key). Sections run in the order of SECTIONS; each sees in `ctx["made"][name]` what the earlier
ones answered. `ctx` holds:

    canvas        the stage GUI canvas (1920 x 1080 reference, drawn over the stage)
    event_system  the template's event system entity
    stack         the panel stack entity (MainMenuPanelsController_StandAlone) the desktop panels go through
    overlay       the full-screen dissolve overlay (drawn over everything)
    layers        {"hud", "sentence", "hints", "panels"}: stretched containers under the canvas, back to front;
                  put your entities under the layer they belong to, so the drawing order does not depend on the
                  order the sections run in
    gui           {"touch": id, "desktop": id}: the entities of the two GUI controllers
                  (PauseMenuGUIControllerMobile, PauseMenuGUIControllerStandAlone); their component fields are
                  written after every section ran, from the answers (see WIRING below)
    touch_only    list of entity ids kept only in the touch flavour: append yours
    desktop_only  list of entity ids kept only in the desktop flavour: append yours
    made          {section name: its answer}, filled as the sections run

The GUI controllers read these answer keys (a missing one leaves the field unset, which the controller handles):
    pause:     sentence_text, pause_button (touch), start_hint, and per flavour (suffix _touch / _desktop) pause_panel,
               options_panel, confirm_panel, map_button_image
    stage_end: complete_panel (both flavours; it carries PanelsAnimation for the desktop stack),
               feather_panel (the entity of the feather-unlock panel; its component implementing the C++
               FeatherUnlockView is what the GUI calls)
    hud:       icons_panel (the entity carrying AbilitiesPanelController), hud_panel (the desktop HUD, carrying
               PanelsAnimation), hud_images (list of entities carrying DissolveHUDController),
               skid_image, climb_image, double_jump_image, feather_image
    orientation: orientation_panel
"""
import importlib

from kit import UI, Scene, comp, rect

SECTIONS = ["hud", "pause", "hints", "orientation", "stage_end", "assist"]
TEMPLATE = "assets/templates/stage_gui.json"


def _layer(s, canvas, name):
    return s.add(name, canvas, components=[rect(stretch=True)])


def build():
    s = Scene()
    root = s.add("StageGUI", components=[])
    event_system = s.add("EventSystem", root, tag="EventSystem", components=[{"type": "EventSystem"}])
    stack = s.add("PanelStack", root, components=[{"type": "MainMenuPanelsController_StandAlone"}])
    # Over the stage and its own canvases.
    canvas = s.add("StageCanvas", root, tag="Canvas", components=[
        rect(),
        {"type": "Canvas", "fields": {"m_SortingOrder": 10}},
        {"type": "CanvasScaler", "fields": {"m_UiScaleMode": "ScaleWithScreenSize", "m_ReferenceResolution": [1920, 1080],
                                            "m_ScreenMatchMode": "MatchWidthOrHeight", "m_MatchWidthOrHeight": 1}},
        # On a vertical stage the canvas covers the stage's upright column and places the pieces for it.
        {"type": "StageColumnCanvas"}])
    layers = {name: _layer(s, canvas, name.capitalize() + "Layer") for name in ("hud", "sentence", "hints", "panels")}
    overlay = s.add("DissolvePanel", canvas, template="templates/ui/dissolve_overlay.json")
    gui = {"touch": s.add("GUIControllerTouch", root), "desktop": s.add("GUIControllerDesktop", root)}
    ctx = {"canvas": canvas, "event_system": event_system, "stack": stack, "overlay": overlay, "layers": layers,
           "gui": gui, "touch_only": [gui["touch"]], "desktop_only": [gui["desktop"]], "made": {}}
    for name in SECTIONS:
        module = importlib.import_module("stage_gui." + name)
        ctx["made"][name] = module.add(s, ctx) or {}
    _wire(s, ctx)
    _entity(s, root).setdefault("components", []).append({"type": "GuiFlavour", "fields": {
        "m_touchOnly": [{"entity": i} for i in ctx["touch_only"]],
        "m_desktopOnly": [{"entity": i} for i in ctx["desktop_only"]]}})
    return s


def _entity(s, i):
    return next(e for e in s.entities if e["id"] == i)


def _ref(made, key, component=None):
    i = made.get(key)
    if i is None:
        return None
    return comp(i, component) if component else {"entity": i}


# WIRING: which answer fills which controller field.
def _wire(s, ctx):
    made = ctx["made"]
    pause, end, hud, orientation = (made.get(n, {}) for n in ("pause", "stage_end", "hud", "orientation"))

    def fields(pairs):
        return {k: v for k, v in pairs if v is not None}

    def common(flavour):
        return [
            ("m_OzlaSentenceText", _ref(pause, "sentence_text", "Text")),
            ("m_iconsPanel", _ref(hud, "icons_panel", "AbilitiesPanelController")),
            ("m_orientationPanel", _ref(orientation, "orientation_panel")),
            ("m_pausePanel", _ref(pause, "pause_panel_" + flavour)),
            ("m_optionsPanel", _ref(pause, "options_panel_" + flavour)),
            ("m_confirmPanel", _ref(pause, "confirm_panel_" + flavour)),
            ("m_mapButtonSprite", _ref(pause, "map_button_image_" + flavour, "Image")),
            ("m_worldSprite", {"sprite": UI + "icon_map"}),
            ("m_deruzeSprite", {"sprite": UI + "icon_extra"}),
            ("m_completePanel", _ref(end, "complete_panel")),
            ("m_featherPanel", _ref(end, "feather_panel")),
            ("m_startHint", _ref(pause, "start_hint")),
        ]
    touch = common("touch") + [
        ("m_pauseButton", _ref(pause, "pause_button")),
        ("m_SkidImage", _ref(hud, "skid_image")),
        ("m_ClimbImage", _ref(hud, "climb_image")),
        ("m_DoubleJumpImage", _ref(hud, "double_jump_image")),
        ("m_featherImage", _ref(hud, "feather_image")),
        # The pause button fades with the HUD at her first tap.
        ("m_ImageList", [comp(i, "DissolveHUDController")
                         for i in ([pause["pause_button"]] if "pause_button" in pause else []) + hud.get("hud_images", [])] or None),
    ]
    desktop = common("desktop") + [("m_hudPanel", _ref(hud, "hud_panel"))]
    _entity(s, ctx["gui"]["touch"]).setdefault("components", []).append(
        {"type": "PauseMenuGUIControllerMobile", "fields": fields(touch)})
    _entity(s, ctx["gui"]["desktop"]).setdefault("components", []).append(
        {"type": "PauseMenuGUIControllerStandAlone", "fields": fields(desktop)})
