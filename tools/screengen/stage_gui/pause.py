"""The pause section of the stage GUI: the pause button, the memory-sentence panel, and per flavour the pause
screen, its options panel and the leave-to-map confirm dialog.

The touch screens are shown and hidden by the touch controller; the desktop ones go through the panel stack, so
back (Esc, pad B) closes the one on top.
"""
from kit import BODY, TITLE, UI, call, comp, rect

CONTROLLERS = {"touch": "PauseMenuGUIControllerMobile", "desktop": "PauseMenuGUIControllerStandAlone"}


def _sentence_panel(s, parent):
    panel = s.add("SentencePanel", parent, pos=(0, 350), components=[
        rect((0, 350), (1400, 220)),
        {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "sentence_panel"}, "m_Type": "Sliced",
                                     "m_Color": "#ffffff00", "m_RaycastTarget": False}},
        {"type": "SentenceDissolve"}])
    text = s.add("SentenceText", panel, pos=(0, 0), components=[
        rect((0, 0), (1240, 170)),
        {"type": "Text", "fields": {"m_Text": "", "m_FontSize": 46, "m_Color": "#ffffff00", "m_Alignment": "MiddleCenter",
                                    "m_RaycastTarget": False, "m_Material": {"shader": "shaders/dissolve", "floats": {
                                        "_DissolveAxis": 0, "_DissolveMaskInvert": 1, "_DissolveMaskOffset": -980,
                                        "_DissolveNoiseStrength": 60, "_DissolveNoiseScale": 6, "_Cull": 0, "_ApplyLight": 0},
                                        "colors": {"_DissolveEdgeColor": [1.0, 0.9, 0.7, 1.0]}}}},
        {"type": "Outline", "fields": {"m_EffectColor": "#2a1a0c", "m_EffectDistance": [2, -2]}},
        {"type": "LocalizationText", "fields": {"m_Key": "", "m_group": 13, "m_item": 0}}])
    return panel, text


def _icons(s, parent, pos):
    """The three ability icons as the pause screen shows them (the stage's abilities lit)."""
    box = s.add("PauseAbilities", parent, pos=pos, components=[rect(pos, (520, 150))])
    ids = {}
    for n, (name, icon) in enumerate((("DoubleJump", "doublejump"), ("Climb", "climb"), ("Skid", "skid"))):
        ids[name] = s.image(box, "Pause" + name + "Icon", UI + "icon_" + icon, pos=(-170 + n * 170, 0), size=(130, 130))
    for e in s.entities:
        if e["id"] == box:
            e["components"].append({"type": "AbilitiesPanelController", "fields": {
                "m_DoubleJumpImage": {"entity": ids["DoubleJump"]}, "m_ClimbImage": {"entity": ids["Climb"]},
                "m_SkidImage": {"entity": ids["Skid"]}}})
    for name, i in ids.items():
        for e in s.entities:
            if e["id"] == i:
                e["components"].append({"type": "AbilitiesController", "fields": {"m_image": comp(i, "Image")}})
    return box


def _screens(s, ctx, flavour):
    """Pause screen, options and confirm for one flavour; answers their ids."""
    layer = ctx["layers"]["panels"]
    gui = comp(ctx["gui"][flavour], CONTROLLERS[flavour])
    tag = "Touch" if flavour == "touch" else "Desktop"

    def gui_call(op, arg=None):
        return call(gui, op, arg)

    pause = s.panel(layer, "PausePanel" + tag, (1240, 1000))
    s.label(pause, "pause_title", size=40, colour=BODY, pos=(0, 390), box=(900, 60), outline=False)
    title = s.label(pause, "world_1_name", size=60, colour=TITLE, pos=(0, 315), box=(1000, 90), outline=False,
                    name="PauseTitle")
    pause_icon = s.image(pause, "PauseIcon", UI + "button_pause_normal", pos=(0, 195), size=(120, 120))
    feather_icon = s.image(pause, "PauseFeather", UI + "hud_feather_empty", pos=(0, 195), size=(120, 120))
    icons = _icons(s, pause, (0, 65))
    panel_name = "PausePanel" + tag
    cont = s.button(pause, "ContinueButton" + tag, "pause_continue", (0, -75), [gui_call("ShowPausePanel", False)],
                    size=(460, 108), panel=panel_name, flavour=flavour)
    s.button(pause, "RetryButton" + tag, "pause_retry", (-235, -200), [gui_call("Retry")], size=(430, 108), panel=panel_name,
             flavour=flavour)
    map_button = s.button(pause, "MapButton" + tag, "pause_map", (235, -200), [gui_call("ShowConfirmPanel", True)],
                          size=(430, 108), panel=panel_name, flavour=flavour)
    map_image = s.image(map_button, "MapIcon", UI + "icon_map", pos=(-165, 4), size=(64, 64))
    # Beside it, on the right, the assist section puts "show me".
    s.button(pause, "OptionsButton" + tag, "pause_options", (-235, -325), [gui_call("ShowOptionsPanel", True)], size=(430, 108),
             panel=panel_name, flavour=flavour)
    s.set_first_button(pause, cont)
    for e in s.entities:
        if e["id"] == pause:
            e["components"] = [
                {"type": "PausePanel", "fields": {"m_pauseIcon": {"entity": pause_icon}, "m_featherIcon": {"entity": feather_icon},
                                                  "m_IconsPanel": comp(icons, "AbilitiesPanelController"),
                                                  "m_titleText": comp(title, "Text")}}]
        if e["id"] == feather_icon:
            e["components"].append({"type": "FeatherPauseController", "fields": {
                "m_NoFeatherImage": {"sprite": UI + "hud_feather_empty"}, "m_VioletFeather": {"sprite": UI + "hud_feather_violet"},
                "m_GreenFeather": {"sprite": UI + "hud_feather_green"}, "m_isPausePanel": True}})

    # Options under the pause: the volumes (the language and controls stay in the main menu).
    options = s.panel(layer, "OptionsPanel" + tag, (1180, 700))
    s.label(options, "options_title", size=64, colour=TITLE, pos=(0, 260), box=(900, 90), outline=False)
    sliders = {}
    for n, (key, music) in enumerate((("options_music", True), ("options_sound", False))):
        s.label(options, key, size=44, colour=BODY, pos=(-300, 120 - n * 140), box=(400, 90), outline=False)
        sliders[music] = s.add(("Music" if music else "Sound") + "Slider", options, template="templates/ui/volume_slider.json",
                               pos=(180, 120 - n * 140), overrides=[
                                   {"component": "RectTransform", "fields": rect((180, 120 - n * 140), (480, 64))["fields"]},
                                   {"component": "SliderController", "fields": {"m_isMusicVolume": music,
                                                                                      "m_alwaysShown": True}}])
    for music, slider in sliders.items():
        for e in s.entities:
            if e["id"] == slider:
                e["overrides"].append({"component": "Slider", "fields": {"m_OnValueChanged": [
                    call(comp(slider, "SliderController"), "UpdateMusicValue"),
                    call(comp(options, "OptionsMusicSoundController"), "PlayChangeSound", music)]}})
    back = s.button(options, "OptionsBack" + tag, "options_back", (0, -250), [gui_call("ShowOptionsPanel", False)],
                    size=(400, 100), panel="OptionsPanel" + tag, flavour=flavour, font=40)
    s.set_first_button(options, sliders[True])
    for e in s.entities:
        if e["id"] == options:
            e["components"] = [{"type": "OptionsMusicSoundController", "fields": {
                "m_musicSlider": comp(sliders[True], "Slider"), "m_soundSlider": comp(sliders[False], "Slider")}}]

    # Leaving for the map loses the run of this stage: ask first.
    confirm = s.panel(layer, "ConfirmPanel" + tag, (1040, 560))
    s.label(confirm, "confirm_title", size=56, colour=TITLE, pos=(0, 190), box=(900, 80), outline=False)
    s.label(confirm, "confirm_leave_map", size=38, colour=BODY, pos=(0, 50), box=(880, 150), outline=False)
    s.button(confirm, "ConfirmYes" + tag, "confirm_yes", (-230, -140), [gui_call("ExitToMap")], size=(380, 110),
             panel="ConfirmPanel" + tag, flavour=flavour)
    no = s.button(confirm, "ConfirmNo" + tag, "confirm_no", (230, -140), [gui_call("ShowConfirmPanel", False)],
                  size=(380, 110), panel="ConfirmPanel" + tag, flavour=flavour)
    s.set_first_button(confirm, no)
    ids = [pause, options, confirm]
    ctx[flavour + "_only"].extend(ids)
    return {"pause_panel": pause, "options_panel": options, "confirm_panel": confirm, "map_button_image": map_image,
            "back_button": back}


def add(s, ctx):
    _panel, text = _sentence_panel(s, ctx["layers"]["sentence"])
    # The touch pause button sits in the top-left corner, away from both halves' gesture zones' middles.
    pause_button = s.round_button(ctx["layers"]["hud"], "PauseButton", None, (-850, 430),
                                  [call(comp(ctx["gui"]["touch"], CONTROLLERS["touch"]), "ShowPausePanel", True)],
                                  panel="Stage", flavour="touch", size=(140, 140),
                                  components=[{"type": "DissolveHUDController"}])
    for e in s.entities:
        if e["id"] == pause_button:
            e["overrides"].append({"component": "Image", "fields": {"m_Sprite": {"sprite": UI + "button_pause_normal"}}})
    ctx["touch_only"].append(pause_button)
    # What starts the stage, until her first tap: the gesture on touch, the keys on the desktop.
    hint = s.add("StartHint", ctx["layers"]["hud"], pos=(0, -330), components=[rect((0, -330), (1200, 120))])
    touch_hint = s.label(hint, "stage_start_touch", size=52, name="StartHintTouch")
    keys_hint = s.label(hint, "stage_start_keys", size=52, name="StartHintKeys")
    ctx["touch_only"].append(touch_hint)
    ctx["desktop_only"].append(keys_hint)
    out = {"sentence_text": text, "pause_button": pause_button, "start_hint": hint}
    for flavour in ("touch", "desktop"):
        for k, v in _screens(s, ctx, flavour).items():
            out[k + "_" + flavour] = v
    return out
