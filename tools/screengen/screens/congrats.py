"""The 100 % congratulations: a title, the last photo in its frame, a few words and an OK that comes up after a wait."""
import os

from kit import *  # noqa: F401,F403  the shared builders read best unqualified in a layout


def congrats():
    s = Scene()
    s.add("Main Camera", tag="MainCamera", components=[
        {"type": "Camera", "fields": {"m_OrthographicSize": 5.4, "m_BackgroundColor": "#9fd7f5"}}])
    s.add("EventSystem", tag="EventSystem", components=[{"type": "EventSystem"}])
    music = s.add("CongratsMusic", components=[{"type": "MusicManagerController"}])
    s.add("CongratsStart", components=[{"type": "OnStartEvent", "fields": {
        "m_OnInitEvent": [call(comp(music, "MusicManagerController"), "StartTheme", "Congrats")]}}])
    canvas = s.add("Canvas", tag="Canvas", components=[
        rect(),
        {"type": "Canvas", "fields": {"m_SortingOrder": 0}},
        {"type": "CanvasScaler", "fields": {"m_UiScaleMode": "ScaleWithScreenSize", "m_ReferenceResolution": [1920, 1080],
                                            "m_ScreenMatchMode": "MatchWidthOrHeight", "m_MatchWidthOrHeight": 1}}])

    backdrop = s.add("Backdrop", canvas, components=[rect(stretch=True)])
    for layer in ["sky", "far", "mid", "near"]:
        s.image(backdrop, "Hills " + layer, "sprites/bg_hills_%s.png" % layer, stretch=True, preserve=False)

    panel = s.add("CongratsPanel", canvas, pos=(0, 10), components=[
        rect((0, 10), (1500, 960)), {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "panel"}, "m_Type": "Sliced"}}])
    s.label(panel, "congrats_title", size=76, colour=TITLE, pos=(0, 380), box=(1300, 110), outline=False)
    # The photo of the two of them, the album's last, in its frame with a sparkle on its corner.
    s.image(panel, "PhotoFrame", UI + "photo_frame", pos=(-330, 20), size=(600, 470), preserve=False)
    s.image(panel, "Photo", UI + "photo_5", pos=(-330, 20), size=(520, 390))
    s.image(panel, "Sparkle", UI + "sparkle", pos=(-70, 225), size=(110, 110))
    s.label(panel, "congrats_text", size=44, colour=BODY, pos=(350, 100), box=(640, 300), outline=False)
    s.label(panel, "congrats_photo", size=36, colour=BODY, pos=(350, -120), box=(640, 160), outline=False)

    # The OK button's own image is only its hit area; its first child carries what fades in.
    ok = s.add("OkButton", panel, pos=(0, -345), components=[
        rect((0, -345), (520, 116)),
        {"type": "Image", "fields": {"m_Color": "#ffffff00"}},
        {"type": "Button", "fields": dict(BUTTON_COLOURS, m_TargetGraphic=comp(0, "Image"))},
        {"type": "MainMenuAcceptButtonController"}])
    content = s.add("Content", ok, components=[
        rect(stretch=True), {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "button_wide_normal"}, "m_Type": "Sliced",
                                                         "m_RaycastTarget": False}}])
    s.label(content, "congrats_ok", size=48)
    s.buttons.append(("CongratsPanel", "OkButton", s.origin[ok], "both", "congrats_ok"))

    controller = s.add("Congrats", canvas, components=[rect(stretch=True), {"type": "CongratsPanelController", "fields": {
        "m_okButton": comp(ok, "Button"), "m_timeToAppear": 3}}])
    for e in s.entities:
        if e["id"] == ok:
            e["components"][2]["fields"]["m_TargetGraphic"] = comp(content, "Image")
            e["components"][2]["fields"]["m_OnClick"] = [call(comp(controller, "CongratsPanelController"), "ReturnToMainMenu")]
    s.add("DissolvePanel", canvas, template="templates/ui/dissolve_overlay.json")
    return s


def build():
    return {os.path.join(SCENES, "Congrats.scene.json"): congrats()}
