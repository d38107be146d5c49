#!/usr/bin/env python3
"""Writes the game's screen scenes and the UI templates they are made of.

Run from the repository root: python3 tools/screengen/screengen.py
Output (committed): assets/templates/ui/*.json and assets/scenes/MainMenu.scene.json. Each screen is laid out on the
1920 x 1080 reference canvas; `docs/screens.md` lists every button with its centre (pixels of a 1920 x 1080 screen, y up
from the bottom, as replays and `--dump-ui` have them), and `--centres` prints that table from the same layout.

Texts are localization keys; the generator looks each key up in the English table to find its group and item
(the first fill goes by position) and writes the English text as the label's text before localization.
"""
import json
import os
import sys

SCENES = os.path.join("assets", "scenes")
TEMPLATES = os.path.join("assets", "templates", "ui")
EN_TABLE = os.path.join("assets", "localization", "localization_en.json")
UI = "sprites/ui.json#"

# One visual language: cream panels, orange pills with dark-brown outlined labels, white titles.
INK = "#4a2a12"
CREAM_TEXT = "#fff8ec"
TITLE = "#6b3a16"
BODY = "#5a3a22"
OVERLAY = "#1d2538"
LANGUAGE_CODES = ["ca", "en", "es", "fr", "de", "it"]  # flag sprites in Language order (ge uses the German flag)


def load_keys():
    with open(EN_TABLE, encoding="utf-8") as f:
        data = json.load(f)["data"]
    keys = {}
    for g, group in enumerate(data):
        for i, item in enumerate(group["items"]):
            keys[item["key"]] = (g, i, item["value"])
    return keys


KEYS = load_keys()


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_Pivot": [0.5, 0.5],
                                                    "m_AnchoredPosition": [0, 0], "m_SizeDelta": [0, 0]}}
    return {"type": "RectTransform", "fields": {"m_AnchorMin": list(anchor), "m_AnchorMax": list(anchor), "m_Pivot": list(pivot),
                                                "m_AnchoredPosition": list(pos), "m_SizeDelta": list(size)}}


def comp(i, t):
    return {"component": [i, t]}


def call(target, op, arg=None, dynamic=False):
    c = {"target": target, "op": op}
    if arg is not None:
        c["arg"] = arg
    if dynamic:
        c["dynamic"] = True
    return c


# ---- Templates -----------------------------------------------------------------------------------------------

BUTTON_COLOURS = {"m_Transition": "ColorTint", "m_NormalColor": "#ffffffff", "m_HighlightedColor": "#fff1d8ff",
                  "m_PressedColor": "#c8b8a8ff", "m_SelectedColor": "#ffe08aff", "m_DisabledColor": "#a0a0a080",
                  "m_FadeDuration": 0.1}


def templates():
    return {
        # A wide pill button; the label is a child of each instance (so scenes can point at it).
        "button_wide.json": {"entities": [
            {"id": 1, "name": "Button", "components": [
                rect(size=(520, 116)),
                {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "button_wide_normal"}, "m_Type": "Sliced"}},
                {"type": "Button", "fields": dict(BUTTON_COLOURS, m_TargetGraphic=comp(1, "Image"))}]}]},
        # A round icon button; the icon is its child 2.
        "button_round.json": {"entities": [
            {"id": 1, "name": "RoundButton", "components": [
                rect(size=(120, 128)),
                {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "button_round_normal"}}},
                {"type": "Button", "fields": dict(BUTTON_COLOURS, m_TargetGraphic=comp(1, "Image"))}]},
            {"id": 2, "name": "Icon", "parent": 1, "components": [
                rect(pos=(0, 4), size=(72, 72)),
                {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "icon_back"}, "m_PreserveAspect": True,
                                             "m_RaycastTarget": False}}]}]},
        # A localized label.
        "label.json": {"entities": [
            {"id": 1, "name": "Label", "components": [
                rect(stretch=True),
                {"type": "Text", "fields": {"m_Text": "", "m_FontSize": 44, "m_Color": CREAM_TEXT, "m_Alignment": "MiddleCenter",
                                            "m_RaycastTarget": False}},
                {"type": "Outline", "fields": {"m_EffectColor": INK, "m_EffectDistance": [2, -2]}},
                {"type": "LocalizationText", "fields": {"m_Key": "", "m_group": 0, "m_item": 0}}]}]},
        # A panel on the stack: it fades in and out and selects its first button when it comes up.
        "panel.json": {"entities": [
            {"id": 1, "name": "Panel", "components": [
                rect(size=(1100, 820)),
                {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "panel"}, "m_Type": "Sliced"}},
                {"type": "PanelsAnimation"},
                {"type": "FirstButtonController"}]}]},
        # A volume slider, hidden until its option entry opens it.
        "volume_slider.json": {"entities": [
            {"id": 1, "name": "Slider", "components": [
                rect(pos=(470, 0), size=(440, 64)),
                {"type": "Image", "fields": {"m_Color": "#00000000"}},
                {"type": "Slider", "fields": {"m_MinValue": 0, "m_MaxValue": 1, "m_Value": 1, "m_FillRect": comp(4, "RectTransform"),
                                              "m_HandleRect": comp(6, "RectTransform"), "m_TargetGraphic": comp(6, "Image"),
                                              "m_Transition": "ColorTint", "m_SelectedColor": "#ffe08aff"}},
                {"type": "SliderController"}]},
            {"id": 2, "name": "Track", "parent": 1, "components": [
                {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0.2], "m_AnchorMax": [1, 0.8], "m_Pivot": [0.5, 0.5],
                                                     "m_AnchoredPosition": [0, 0], "m_SizeDelta": [0, 0]}},
                {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "slider_track"}, "m_Type": "Sliced", "m_RaycastTarget": True}}]},
            {"id": 3, "name": "Fill Area", "parent": 1, "components": [
                {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0.2], "m_AnchorMax": [1, 0.8], "m_Pivot": [0.5, 0.5],
                                                     "m_AnchoredPosition": [0, 0], "m_SizeDelta": [-16, 0]}}]},
            {"id": 4, "name": "Fill", "parent": 3, "components": [
                rect(stretch=True),
                {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "slider_fill"}, "m_Type": "Sliced", "m_RaycastTarget": False}}]},
            {"id": 5, "name": "Handle Slide Area", "parent": 1, "components": [
                {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_Pivot": [0.5, 0.5],
                                                     "m_AnchoredPosition": [0, 0], "m_SizeDelta": [-40, 0]}}]},
            {"id": 6, "name": "Handle", "parent": 5, "components": [
                {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0], "m_AnchorMax": [0, 1], "m_Pivot": [0.5, 0.5],
                                                     "m_AnchoredPosition": [0, 0], "m_SizeDelta": [64, 16]}},
                {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "slider_handle"}, "m_PreserveAspect": True}}]}]},
        # The full-screen dissolve overlay of a menu: clear until a sweep covers the screen before the next scene.
        "dissolve_overlay.json": {"entities": [
            {"id": 1, "name": "DissolvePanel", "components": [
                rect(stretch=True),
                {"type": "Image", "enabled": False, "fields": {
                    "m_Color": OVERLAY, "m_RaycastTarget": False,
                    "m_Material": {"shader": "shaders/dissolve", "floats": {
                        "_DissolveAxis": 0, "_DissolveMaskInvert": -1, "_DissolveMaskOffset": -1500,
                        "_DissolveNoiseStrength": 160, "_DissolveNoiseScale": 4, "_Cull": 0, "_ApplyLight": 0},
                        "colors": {"_DissolveEdgeColor": [1.0, 0.78, 0.45, 1.0]}}}},
                {"type": "DissolvePanelController", "fields": {"m_invertEffect": True}}]}]},
    }


# ---- Scene builder -------------------------------------------------------------------------------------------

class Scene:
    def __init__(self):
        self.entities = []
        self.next_id = 1
        self.buttons = []  # (panel, name, canvas centre, flavour)
        self.origin = {}  # entity id -> canvas position of its pivot (centre-anchored entities only)

    def add(self, name, parent=None, components=(), active=True, tag=None, template=None, overrides=None, pos=(0, 0)):
        i = self.next_id
        self.next_id += 1
        e = {"id": i, "name": name}
        if template:
            e["template"] = template
        if tag:
            e["tag"] = tag
        if parent is not None:
            e["parent"] = parent
        if not active:
            e["active"] = False
        if components:
            e["components"] = list(components)
        if overrides:
            e["overrides"] = overrides
        self.entities.append(e)
        base = self.origin.get(parent, (0, 0)) if parent is not None else (0, 0)
        self.origin[i] = (base[0] + pos[0], base[1] + pos[1])
        return i

    def label(self, parent, key, size=44, colour=CREAM_TEXT, pos=None, box=None, align="MiddleCenter", outline=True, name=None):
        g, item, text = KEYS[key]
        overrides = [{"component": "LocalizationText", "fields": {"m_Key": key, "m_group": g, "m_item": item}},
                     {"component": "Text", "fields": {"m_Text": text, "m_FontSize": size, "m_Color": colour, "m_Alignment": align}}]
        if pos is not None:
            overrides.append({"component": "RectTransform", "fields": rect(pos, box)["fields"]})
        if not outline:
            overrides.append({"component": "Outline", "fields": {"m_EffectColor": "#00000000"}})
        return self.add(name or "Label " + key, parent, template="templates/ui/label.json", overrides=overrides,
                        pos=pos or (0, 0))

    def button(self, parent, name, key, pos, clicks, size=(520, 116), panel="", flavour="both", components=(), active=True,
               font=44):
        overrides = [{"component": "RectTransform", "fields": rect(pos, size)["fields"]},
                     {"component": "Button", "fields": {"m_OnClick": clicks}}]
        b = self.add(name, parent, template="templates/ui/button_wide.json", overrides=overrides, components=components,
                     active=active, pos=pos)
        self.label(parent=b, key=key, size=font)
        self.buttons.append((panel, name, self.origin[b], flavour, key))
        return b

    def round_button(self, parent, name, icon, pos, clicks, panel="", flavour="both", components=(), size=(120, 128), glyph=None):
        overrides = [{"component": "RectTransform", "fields": rect(pos, size)["fields"]},
                     {"component": "Button", "fields": {"m_OnClick": clicks}},
                     {"target": 2, "component": "Image", "fields": {"m_Sprite": {"sprite": UI + icon}} if icon else
                      {"m_Color": "#00000000"}}]
        b = self.add(name, parent, template="templates/ui/button_round.json", overrides=overrides, components=components, pos=pos)
        if glyph:
            # A sign read the same in every language.
            self.add("Glyph", b, pos=(0, 6), components=[rect((0, 6), (100, 100)), {"type": "Text", "fields": {
                "m_Text": glyph, "m_FontSize": 72, "m_FontStyle": "Bold", "m_Color": CREAM_TEXT, "m_Alignment": "MiddleCenter",
                "m_RaycastTarget": False}}, {"type": "Outline", "fields": {"m_EffectColor": INK, "m_EffectDistance": [2, -2]}}])
            icon = "'%s'" % glyph
        self.buttons.append((panel, name, self.origin[b], flavour, icon))
        return b

    def image(self, parent, name, sprite, pos=(0, 0), size=(100, 100), stretch=False, preserve=True, colour=None, raycast=False,
              sliced=False, active=True):
        fields = {"m_Sprite": {"sprite": sprite}, "m_PreserveAspect": preserve, "m_RaycastTarget": raycast}
        if colour:
            fields["m_Color"] = colour
        if sliced:
            fields["m_Type"] = "Sliced"
        return self.add(name, parent, components=[rect(pos, size, stretch=stretch), {"type": "Image", "fields": fields}], pos=pos,
                        active=active)

    def panel(self, parent, name, size, pos=(0, 0), extra=(), active=False, first_button=None):
        overrides = [{"component": "RectTransform", "fields": rect(pos, size)["fields"]}]
        return self.add(name, parent, template="templates/ui/panel.json", overrides=overrides, components=extra, active=active,
                        pos=pos)

    def set_first_button(self, panel, button):
        field = {"m_firstButton": {"entity": button}}
        for e in self.entities:
            if e["id"] != panel:
                continue
            own = [c for c in e.get("components", []) if c["type"] == "FirstButtonController"]
            if own:
                own[0].setdefault("fields", {}).update(field)
            else:
                e.setdefault("overrides", []).append({"component": "FirstButtonController", "fields": field})

    def doc(self):
        return {"entities": self.entities}


# ---- The main menu -------------------------------------------------------------------------------------------

def main_menu():
    s = Scene()
    s.add("Main Camera", tag="MainCamera", components=[
        {"type": "Camera", "fields": {"m_OrthographicSize": 5.4, "m_BackgroundColor": "#9fd7f5"}}])
    # The panel stack and the menu's own controllers come first, so they exist when the panels wake.
    stack = s.add("PanelStack", components=[{"type": "MainMenuPanelsController_StandAlone"}])
    event_system = s.add("EventSystem", tag="EventSystem", components=[{"type": "EventSystem"}])
    music = s.add("MenuMusic", components=[{"type": "MusicManagerController"}])
    canvas = s.add("Canvas", tag="Canvas", components=[
        rect(),
        {"type": "Canvas", "fields": {"m_SortingOrder": 0}},
        {"type": "CanvasScaler", "fields": {"m_UiScaleMode": "ScaleWithScreenSize", "m_ReferenceResolution": [1920, 1080],
                                            "m_ScreenMatchMode": "MatchWidthOrHeight", "m_MatchWidthOrHeight": 1}}])

    # The hills backdrop, back to front.
    backdrop = s.add("Backdrop", canvas, components=[rect(stretch=True)])
    for layer in ["sky", "far", "mid", "near"]:
        s.image(backdrop, "Hills " + layer, "sprites/bg_hills_%s.png" % layer, stretch=True, preserve=False)

    def stack_call(op):
        return call(comp(stack, "MainMenuPanelsController_StandAlone"), op)

    # ---- Main panel: the story, the extras, the album, options and credits (and Quit on desktop).
    main = s.add("MainPanel", canvas, active=False, components=[
        rect(stretch=True), {"type": "PanelsAnimation"}, {"type": "AdvicePanel"}, {"type": "FirstButtonController"}])
    # The logo belongs to the main panel, so the panels opened over it do not sit on its letters.
    s.image(main, "Logo", UI + "logo", pos=(0, 330), size=(860, 300))
    menu = s.add("MainMenu", canvas, components=[rect(stretch=True)])

    def menu_call(op):
        return call(comp(menu, "MainMenu"), op)

    start = s.button(main, "StartButton", "empezar_partida_button", (0, 90), [menu_call("ContinuarAventura")], panel="MainPanel")
    start_label = start + 1
    extra = s.button(main, "ExtraButton", "menu_extra_button", (0, -40), [menu_call("CajonDeSastre")], panel="MainPanel")
    padlock = s.image(extra, "Padlock", UI + "padlock", pos=(222, 6), size=(64, 82))
    s.button(main, "AlbumButton", "menu_album_button", (0, -170), [menu_call("AlbumDeFotos")], panel="MainPanel")
    options_button = s.button(main, "OptionsButton", "menu_options_button", (0, -300), [], panel="MainPanel")
    s.button(main, "CreditsButton", "menu_credits_button", (-660, -440), [menu_call("ShowCredits")], size=(400, 100),
             panel="MainPanel", font=40)
    quit_button = s.button(main, "QuitButton", "menu_exit_button", (660, -440), [stack_call("EndGame")], size=(400, 100),
                           panel="MainPanel", flavour="desktop", font=40)
    tip_button = s.round_button(main, "AdviceButton", None, (840, 440), [], panel="MainPanel", glyph="?")
    s.set_first_button(main, start)

    # ---- Options: volumes, language, controls, reset.
    options = s.panel(canvas, "OptionsPanel", (1240, 990), pos=(0, 0))
    s.label(options, "options_title", size=64, colour=TITLE, pos=(0, 395), box=(900, 90), outline=False)
    music_entry = s.button(options, "MusicButton", "options_music", (-270, 265), [], size=(460, 112), panel="OptionsPanel")
    music_slider = s.add("MusicSlider", music_entry, template="templates/ui/volume_slider.json", pos=(500, 0), overrides=[
        {"component": "SliderController", "fields": {"m_isMusicVolume": True}}])
    sound_entry = s.button(options, "SoundButton", "options_sound", (-270, 135), [], size=(460, 112), panel="OptionsPanel")
    sound_slider = s.add("SoundSlider", sound_entry, template="templates/ui/volume_slider.json", pos=(500, 0), overrides=[
        {"component": "SliderController", "fields": {"m_isMusicVolume": False}}])
    for entry, slider, music_flag in ((music_entry, music_slider, True), (sound_entry, sound_slider, False)):
        for e in s.entities:
            if e["id"] == entry:
                e["overrides"][1]["fields"]["m_OnClick"] = [call(comp(slider, "SliderController"), "ShowSlider")]
            if e["id"] == slider:
                e["overrides"].append({"component": "Slider", "fields": {"m_OnValueChanged": [
                    call(comp(slider, "SliderController"), "UpdateMusicValue"),
                    call(comp(options, "OptionsMusicSoundController"), "PlayChangeSound", music_flag)]}})
    # Language picker: the arrows cycle the flags and switch the table at every step.
    s.label(options, "options_language", size=44, colour=BODY, pos=(-270, 5), box=(460, 80), outline=False)
    language = s.add("LanguagePicker", options, components=[rect((230, 5), (520, 130))], pos=(230, 5))
    flag = s.image(language, "Flag", UI + "flag_en", pos=(0, 12), size=(150, 100))
    s.label(language, "options_language_name", size=30, colour=BODY, pos=(0, -62), box=(300, 40), outline=False)
    s.round_button(language, "LanguageLeft", "icon_left", (-190, 0), [call(comp(language, "OptionsLanguageController"), "GoLeft")],
                   panel="OptionsPanel")
    s.round_button(language, "LanguageRight", "icon_right", (190, 0), [call(comp(language, "OptionsLanguageController"), "GoRight")],
                   panel="OptionsPanel")
    for e in s.entities:
        if e["id"] == language:
            e["components"].append({"type": "OptionsLanguageController", "fields": {
                "m_flagImage": comp(flag, "Image"),
                "m_languages": [{"m_language": i, "m_flagSprite": {"sprite": UI + "flag_" + code}} for i, code in enumerate(LANGUAGE_CODES)]}})
    controls_button = s.button(options, "ControlsButton", "options_controls", (0, -135), [], panel="OptionsPanel", flavour="desktop")
    touch_controls_button = s.button(options, "TouchControlsButton", "options_controls", (0, -135), [], panel="OptionsPanel",
                                     flavour="touch")
    reset_button = s.button(options, "ResetButton", "options_reset", (0, -255), [], panel="OptionsPanel")
    s.button(options, "OptionsBack", "options_back", (0, -360), [], size=(400, 100), panel="OptionsPanel",
             components=[{"type": "MainMenuBackButtonController"}], font=40)
    s.set_first_button(options, music_entry)
    for e in s.entities:
        if e["id"] == options:
            e["components"] = [{"type": "OptionsMusicSoundController", "fields": {
                "m_musicSlider": comp(music_slider, "Slider"), "m_soundSlider": comp(sound_slider, "Slider")}}]

    # ---- Reset behind a yes/no confirm.
    confirm = s.panel(canvas, "ResetConfirmPanel", (1040, 560), extra=[{"type": "ConfirmPanelController"}])
    s.label(confirm, "options_reset", size=56, colour=TITLE, pos=(0, 190), box=(900, 80), outline=False)
    s.label(confirm, "options_reset_question", size=38, colour=BODY, pos=(0, 50), box=(880, 150), outline=False)
    yes = s.button(confirm, "ResetYes", "options_yes", (-230, -140), [call(comp(confirm, "ConfirmPanelController"), "ResetActualProgress")],
                   size=(380, 110), panel="ResetConfirmPanel")
    no = s.button(confirm, "ResetNo", "options_no", (230, -140), [], size=(380, 110), panel="ResetConfirmPanel",
                  components=[{"type": "MainMenuBackButtonController"}])
    s.set_first_button(confirm, no)

    # ---- Controls: keyboard and pad pages on desktop, the touch picture on touch screens (one panel per flavour).
    controls = s.panel(canvas, "ControlsPanel", (1240, 900), pos=(0, -10), extra=[{"type": "ControlsPanel_StandAlone"}])
    s.label(controls, "controls_title", size=64, colour=TITLE, pos=(0, 370), box=(900, 90), outline=False)
    keyboard = s.add("KeyboardPage", controls, components=[rect(stretch=True)])
    for n, key in enumerate(["controls_key_jump", "controls_key_climb", "controls_key_slide", "controls_key_pause",
                             "controls_key_accept", "controls_key_back"]):
        s.label(keyboard, key, size=40, colour=BODY, pos=(0, 250 - n * 78), box=(1000, 70), outline=False)
    gamepad = s.add("GamepadPage", controls, components=[rect(stretch=True)], active=False)
    for n, key in enumerate(["controls_pad_jump", "controls_pad_climb", "controls_pad_slide", "controls_pad_pause",
                             "controls_pad_accept", "controls_pad_back"]):
        s.label(gamepad, key, size=40, colour=BODY, pos=(0, 250 - n * 78), box=(1000, 70), outline=False)
    switch = s.button(controls, "ControlsSwitch", "controles_StandAlone_mando_button", (-230, -340),
                      [call(comp(controls, "ControlsPanel_StandAlone"), "ChangePanel")], size=(400, 100), panel="ControlsPanel",
                      font=40)
    switch_label = switch + 1
    s.button(controls, "ControlsBack", "menu_back_button", (230, -340), [], size=(400, 100), panel="ControlsPanel",
             components=[{"type": "MainMenuBackButtonController"}], font=40)
    for e in s.entities:
        if e["id"] == controls:
            e["components"][0]["fields"] = {"m_keyboardPanel": {"entity": keyboard}, "m_gamepadPanel": {"entity": gamepad},
                                            "m_localizationText": comp(switch_label, "LocalizationText")}
    s.set_first_button(controls, switch)

    touch_controls = s.panel(canvas, "TouchControlsPanel", (1240, 900), pos=(0, -10))
    s.label(touch_controls, "controls_title", size=64, colour=TITLE, pos=(0, 370), box=(900, 90), outline=False)
    s.image(touch_controls, "TouchPicture", UI + "controls_touch", pos=(-270, 20), size=(500, 380))
    for n, key in enumerate(["controls_touch_jump", "controls_touch_double_jump", "controls_touch_wall", "controls_touch_climb",
                             "controls_touch_slide"]):
        s.label(touch_controls, key, size=30, colour=BODY, pos=(280, 196 - n * 86), box=(520, 80), outline=False,
                align="MiddleLeft")
    touch_back = s.button(touch_controls, "TouchControlsBack", "menu_back_button", (0, -340), [], size=(400, 100),
                          panel="TouchControlsPanel", components=[{"type": "MainMenuBackButtonController"}], font=40)
    s.set_first_button(touch_controls, touch_back)

    # ---- Extra stages still locked; the story complete; a tip.
    def message_panel(name, title_key, text_key, size=(1040, 560)):
        p = s.panel(canvas, name, size, extra=[{"type": "AdvicePanel"}])
        s.label(p, title_key, size=56, colour=TITLE, pos=(0, size[1] / 2 - 90), box=(size[0] - 140, 80), outline=False)
        s.label(p, text_key, size=40, colour=BODY, pos=(0, 20), box=(size[0] - 160, 200), outline=False)
        return p

    locked = message_panel("LockedPanel", "menu_extra_locked_title", "menu_extra_locked_text")
    ok = s.button(locked, "LockedOk", "menu_accept_button", (0, -160), [], size=(380, 110), panel="LockedPanel",
                  components=[{"type": "MainMenuBackButtonController"}])
    s.set_first_button(locked, ok)
    advice = message_panel("AdvicePanel", "menu_advice_title", "menu_advice_text")
    for e in s.entities:
        if e["id"] == advice:
            e["components"].append({"type": "AdvicePanelController"})
        if e["id"] == tip_button:
            e["overrides"][1]["fields"]["m_OnClick"] = [call(comp(advice, "AdvicePanelController"), "ShowConfirmPanel", True)]
    advice_ok = s.button(advice, "AdviceOk", "menu_accept_button", (0, -160), [], size=(380, 110), panel="AdvicePanel",
                         components=[{"type": "MainMenuBackButtonController"}])
    s.set_first_button(advice, advice_ok)
    # The story-complete panel stands alone (not on the stack): its button records it and brings the main panel.
    congrats = s.add("StoryCompletePanel", canvas, active=False, components=[
        rect(size=(1100, 600)), {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "panel"}, "m_Type": "Sliced"}},
        {"type": "FirstButtonController"}])
    s.label(congrats, "menu_story_complete_title", size=60, colour=TITLE, pos=(0, 200), box=(960, 90), outline=False)
    s.label(congrats, "menu_story_complete_text", size=40, colour=BODY, pos=(0, 30), box=(940, 200), outline=False)
    controller = s.add("MainMenuPanels", canvas, components=[rect(stretch=True), {"type": "MainMenuPanelsController"}])
    congrats_ok = s.button(congrats, "StoryCompleteOk", "menu_accept_button", (0, -170), [
        call(comp(controller, "MainMenuPanelsController"), "CheckCongrats"),
        call(comp(controller, "MainMenuPanelsController"), "ShowCongratsPanel", False),
        call(comp(controller, "MainMenuPanelsController"), "ShowMainMenuPanel", True)], size=(380, 110), panel="StoryCompletePanel")
    s.set_first_button(congrats, congrats_ok)
    for e in s.entities:
        if e["id"] == controller:
            e["components"][1]["fields"] = {"m_mainMenuPanel": {"entity": main}, "m_optionsPanel": {"entity": options},
                                            "m_congratsPanel": {"entity": congrats}}

    # Opening a panel pushes it on the stack (the one below fades out).
    def opens(button, panel):
        for e in s.entities:
            if e["id"] == button:
                e["overrides"][1]["fields"]["m_OnClick"] = [call(comp(panel, "PanelsAnimation"), "ShowPanel", True)]

    opens(options_button, options)
    opens(controls_button, controls)
    opens(touch_controls_button, touch_controls)
    opens(reset_button, confirm)

    # The dissolve overlay covers everything, last on the canvas.
    s.add("DissolvePanel", canvas, template="templates/ui/dissolve_overlay.json")

    for e in s.entities:
        if e["id"] == menu:
            e["components"].append({"type": "MainMenu", "fields": {
                "m_EmpezarAventuraButton": comp(start_label, "LocalizationText"),
                "m_deruzeBoxButton": comp(extra, "Button"),
                "m_historyCompletePanel": {"entity": congrats},
                "m_CandadoDeruzesBox": {"entity": padlock},
                "m_DeruzeBoxInactivePanel": {"entity": locked},
                "m_OnStartEvent": [call(comp(music, "MusicManagerController"), "StartTheme", "Menu")]}})
        if e["id"] == canvas:
            e["components"].append({"type": "GuiFlavour", "fields": {
                "m_desktopOnly": [{"entity": quit_button}, {"entity": controls_button}],
                "m_touchOnly": [{"entity": touch_controls_button}]}})
    return s


def centres_markdown(s, screen):
    lines = ["| panel | button | label | x | y | flavour |", "|---|---|---|---|---|---|"]
    for panel, name, (x, y), flavour, key in s.buttons:
        lines.append("| %s | `%s` | %s | %d | %d | %s |" % (panel, name, key, round(960 + x), round(540 + y), flavour))
    return "\n".join(lines)


def main():
    for name, doc in templates().items():
        write(os.path.join(TEMPLATES, name), doc)
    menu = main_menu()
    if "--centres" in sys.argv:
        print(centres_markdown(menu, "MainMenu"))
        return
    write(os.path.join(SCENES, "MainMenu.scene.json"), menu.doc())


if __name__ == "__main__":
    main()
