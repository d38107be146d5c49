"""The main menu: the title, its buttons, options, languages, controls and the message panels."""
import os

from kit import *  # noqa: F401,F403  the shared builders read best unqualified in a layout
from screens.assist_pages import assist_panel, remap_rows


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
    controls_button = s.button(options, "ControlsButton", "options_controls", (-270, -135), [], size=(460, 112), panel="OptionsPanel",
                               flavour="desktop")
    touch_controls_button = s.button(options, "TouchControlsButton", "options_controls", (-270, -135), [], size=(460, 112),
                                     panel="OptionsPanel", flavour="touch")
    assist_button = s.button(options, "AssistButton", "options_assist", (270, -135), [], size=(460, 112), panel="OptionsPanel")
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
    # Each page lists the actions with their keys (or pad buttons); pressing one waits for a new key.
    keyboard = s.add("KeyboardPage", controls, components=[rect(stretch=True)])
    remap_rows(s, keyboard, "ControlsPanel", gamepad=False)
    gamepad = s.add("GamepadPage", controls, components=[rect(stretch=True)], active=False)
    remap_rows(s, gamepad, "ControlsPanel", gamepad=True)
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
    # With a keyboard or pad attached, the same remapping as on the desktop (shown once one is in use).
    touch_keys = s.button(touch_controls, "TouchControlsKeys", "controls_keys_and_pad", (0, -242), [], size=(460, 92),
                          panel="TouchControlsPanel", active=False, font=40)
    s.add("TouchControlsKeysWatch", canvas, components=[rect(stretch=True), {"type": "RemapEntry", "fields": {
        "m_entry": {"entity": touch_keys}}}])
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
    opens(touch_keys, controls)
    opens(reset_button, confirm)
    opens(assist_button, assist_panel(s, canvas))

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


def build():
    return {os.path.join(SCENES, "MainMenu.scene.json"): main_menu()}
