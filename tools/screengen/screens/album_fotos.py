"""The photo album: pages of photo slots that open with the story feathers, the zoomed photo with its texts."""
import os

from kit import *  # noqa: F401,F403  the shared builders read best unqualified in a layout

# (need in feathers, name key, sprite index) per page; the last page holds the photo of the game at 100 %.
PAGES = [
    [(10, "house", 0), (20, "kite", 1), (30, "snow", 2)],
    [(40, "oak", 3), (50, "lantern", 4)],
    [(0, "together", 5)],
]
SLOT = (460, 560)
THUMB = (400, 300)


def slot_xs(n):
    return [(i - (n - 1) / 2) * 580 for i in range(n)]


def album_fotos():
    s = Scene()
    s.add("Main Camera", tag="MainCamera", components=[
        {"type": "Camera", "fields": {"m_OrthographicSize": 5.4, "m_BackgroundColor": "#9fd7f5"}}])
    s.add("EventSystem", tag="EventSystem", components=[{"type": "EventSystem"}])
    scaler = {"type": "CanvasScaler", "fields": {"m_UiScaleMode": "ScaleWithScreenSize", "m_ReferenceResolution": [1920, 1080],
                                                 "m_ScreenMatchMode": "MatchWidthOrHeight", "m_MatchWidthOrHeight": 1}}
    music = s.add("MenuMusic", components=[{"type": "MusicManagerController"}])
    s.add("Start", components=[{"type": "OnStartEvent", "fields": {
        "m_OnInitEvent": [call(comp(music, "MusicManagerController"), "StartTheme", "Menu")]}}])
    # The zoom view has a canvas of its own above the album, made first: its close button takes the back press
    # before the album's back button does.
    top = s.add("ZoomCanvas", tag="Canvas", components=[rect(), {"type": "Canvas", "fields": {"m_SortingOrder": 10}}, scaler])
    zoom = s.add("ZoomView", top, components=[rect(stretch=True)])
    # A plain dim over the album that also keeps taps off the photos below.
    s.add("Dim", zoom, components=[rect(stretch=True), {"type": "Image", "fields": {"m_Color": "#101820c0", "m_RaycastTarget": True}}])
    s.image(zoom, "ZoomFrame", UI + "photo_frame", pos=(0, 40), size=(1240, 900), sliced=True)
    photo = s.image(zoom, "ZoomPhoto", UI + "photo_0", pos=(0, 64), size=(1120, 760))
    texts = s.add("TextPanel", zoom, components=[rect((0, -230), (1180, 360))], pos=(0, -230))
    s.image(texts, "TextBack", UI + "panel_dark", stretch=True, preserve=False, colour="#1d2538d8", sliced=True)
    title = s.label(texts, "photoalbum_house_title", size=52, pos=(0, 120), box=(1100, 70), name="PhotoTitle")
    body = s.label(texts, "photoalbum_house_body", size=34, pos=(0, -40), box=(1100, 230), name="PhotoBody")
    hide_text = s.round_button(texts, "HideTextButton", "icon_close", (560, 150), [], panel="ZoomView", size=(96, 100))
    show_text = s.button(zoom, "ShowTextButton", "album_show_text", (-300, -470), [], size=(420, 100), panel="ZoomView", font=38)
    close = s.button(zoom, "CloseButton", "album_close", (300, -470), [], size=(420, 100), panel="ZoomView", font=38,
                     components=[{"type": "MainMenuBackButtonController"}])
    for e in s.entities:
        if e["id"] == zoom:
            e["components"] += [
                {"type": "PictureTextController", "fields": {
                    "m_titleText": comp(title, "Text"), "m_bodyText": comp(body, "Text"), "m_photoImage": comp(photo, "Image"),
                    "m_textPanel": {"entity": texts}}},
                {"type": "FirstButtonController", "fields": {"m_firstButton": {"entity": close}}}]
        if e["id"] == show_text:
            e["overrides"][1]["fields"]["m_OnClick"] = [call(comp(zoom, "PictureTextController"), "ShowPhotoText", True)]
        if e["id"] == close:
            e["overrides"][1]["fields"]["m_OnClick"] = [call(comp(zoom, "PictureTextController"), "Close")]
        if e["id"] == hide_text:
            e["overrides"][1]["fields"]["m_OnClick"] = [call(comp(zoom, "PictureTextController"), "ShowPhotoText", False)]

    # The view starts open so that its buttons start now, ahead of the album's (they then take the back press
    # first); this closes it before the first frame is drawn.
    s.add("ZoomClosed", top, components=[{"type": "OnStartEvent", "fields": {
        "m_OnInitEvent": [call(comp(zoom, "PictureTextController"), "Close")]}}])
    canvas = s.add("Canvas", tag="Canvas", components=[rect(), {"type": "Canvas", "fields": {"m_SortingOrder": 0}}, scaler])
    backdrop = s.add("Backdrop", canvas, components=[rect(stretch=True)])
    for layer in ["sky", "far", "mid", "near"]:
        s.image(backdrop, "Hills " + layer, "sprites/bg_hills_%s.png" % layer, stretch=True, preserve=False)

    album = s.add("Album", canvas, components=[rect(stretch=True)])
    s.image(album, "Board", UI + "panel", pos=(0, -20), size=(1840, 900), sliced=True)
    s.label(album, "album_title", size=72, colour=TITLE, pos=(0, 360), box=(1000, 100), outline=False)
    back = s.round_button(album, "BackButton", "icon_back", (-800, 360), [], panel="Album",
                          components=[{"type": "BackButtonController"}, {"type": "MainMenuBackButtonController"}])
    for e in s.entities:
        if e["id"] == back:
            e["overrides"][1]["fields"]["m_OnClick"] = [call(comp(back, "BackButtonController"), "ReturnToMainMenu")]

    pages, first_slot, slot_fields = [], None, []
    for p, slots in enumerate(PAGES):
        page = s.add("Page%d" % (p + 1), album, components=[rect(stretch=True)], active=p == 0)
        pages.append(page)
        for x, (need, key, sprite) in zip(slot_xs(len(slots)), slots):
            slot_name = key.capitalize()
            slot = s.add("Photo" + slot_name, page, components=[rect((x, -40), SLOT)], pos=(x, -40))
            frame = s.image(slot, "Frame", UI + "photo_frame", size=SLOT, sliced=True)
            # The button's own image is only its hit area; the slot's frame wears the button colours, so a photo
            # selected with keys or a pad turns gold as other screens' buttons do.
            button = s.add("PhotoButton", slot, pos=(0, 40), components=[
                rect((0, 40), THUMB),
                {"type": "Image", "fields": {"m_Color": "#00000000", "m_RaycastTarget": True}},
                {"type": "Button", "fields": dict(BUTTON_COLOURS, m_TargetGraphic=comp(frame, "Image"))}])
            s.buttons.append(("Page%d" % (p + 1), "Photo" + slot_name, s.origin[button], "both", "photo " + key))
            first_slot = first_slot or button
            thumb = s.image(button, "Thumbnail", UI + "photo_%d" % sprite, size=THUMB, preserve=False)
            lock = s.add("Lock", button, active=False, components=[rect(stretch=True)])
            s.image(lock, "Card", UI + "photo_locked", size=THUMB, preserve=False)
            s.image(lock, "Padlock", UI + "padlock", pos=(0, 0), size=(96, 124))
            name = s.label(slot, "photoalbum_%s_name" % key, size=40, colour=TITLE, pos=(0, -160), box=(420, 60), outline=False,
                           name="Name")
            fields = {"m_totalFeathers": need, "m_namePicture": key, "m_nameText": {"entity": name},
                      "m_lockImage": {"entity": lock}, "m_illustrationImage": {"entity": thumb}}
            slot_fields.append(fields)
            if need:
                counter = s.add("Counter", slot, pos=(0, -225), components=[rect((0, -225), (300, 60))])
                s.image(counter, "Feather", UI + "hud_feather", pos=(-90, 0), size=(52, 52))
                actual = s.add("Actual", counter, pos=(20, 0), components=[rect((20, 0), (100, 56)), {"type": "Text", "fields": {
                    "m_Text": "0", "m_FontSize": 40, "m_Color": BODY, "m_Alignment": "MiddleRight", "m_RaycastTarget": False}}])
                total = s.add("Max", counter, pos=(122, 0), components=[rect((122, 0), (100, 56)), {"type": "Text", "fields": {
                    "m_Text": "/%d" % need, "m_FontSize": 40, "m_Color": BODY, "m_Alignment": "MiddleLeft",
                    "m_RaycastTarget": False}}])
                fields["m_actualFeathersText"] = comp(actual, "Text")
                fields["m_maxFeathersText"] = comp(total, "Text")
            # The sparkle of a photo not opened yet: a few soft dots and a twinkling star in the corner.
            sparkle = s.add("Sparkle", thumb, pos=(170, 120), components=[
                rect((170, 120), (120, 120)),
                {"type": "ParticleSystem", "fields": {
                    "m_Duration": 1.0, "m_Looping": True, "m_PlayOnAwake": True, "m_StartLifetime": 0.9, "m_StartSpeed": 40,
                    "m_StartSize": 14, "m_StartColor": [1, 0.95, 0.7, 1], "m_SimulationSpace": "Local", "m_RateOverTime": 8,
                    "m_Shape": "Circle", "m_ShapeRadius": 30, "m_MaxParticles": 24, "m_RandomSeed": 7 + sprite,
                    "m_ColorOverLifetimeEnabled": True, "m_ColorOverLifetime": {
                        "colorKeys": [{"time": 0, "color": [1, 0.95, 0.7, 1]}, {"time": 1, "color": [1, 0.95, 0.7, 1]}],
                        "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]},
                    "m_Material": {"shader": "shaders/particle"}}},
                {"type": "UiParticles", "fields": {"m_RaycastTarget": False}}])
            star = s.image(sparkle, "Star", UI + "sparkle", size=(90, 90))
            for e in s.entities:
                if e["id"] == star:
                    e["components"].append({"type": "BlinkImage", "fields": {"m_Image": comp(star, "Image"), "m_Offset": 0.6,
                                                                           "m_Velocity": 4.0}})
            fields["m_particle"] = comp(sparkle, "ParticleSystem")
            for e in s.entities:
                if e["id"] == slot:
                    e["components"].append({"type": "IllustrationPanelController", "fields": fields})
                if e["id"] == button:
                    e["components"][2]["fields"]["m_OnClick"] = [call(comp(slot, "IllustrationPanelController"), "LoadPictureText")]

    # The completion page says what opens it.
    s.label(pages[-1], "album_completion_locked", size=34, colour=BODY, pos=(0, 300), box=(1200, 60), outline=False,
            name="CompletionNote")

    prev = s.round_button(album, "PreviousPage", "album_arrow_left", (-840, -40), [], panel="Album", size=(110, 150))
    nxt = s.round_button(album, "NextPage", "album_arrow_right", (840, -40), [], panel="Album", size=(110, 150))
    manager = s.add("Pages", album, components=[rect(stretch=True), {"type": "PageManager", "fields": {
        "m_pages": [{"entity": p} for p in pages], "m_nextPageButton": {"entity": nxt}}}])
    for e in s.entities:
        if e["id"] in (prev, nxt):
            op = "DecrementPage" if e["id"] == prev else "IncrementPage"
            e["overrides"][1]["fields"]["m_OnClick"] = [call(comp(manager, "PageManager"), op)]
            # The arrows are their own pictures, not icons on a round button.
            e["overrides"].append({"component": "Image", "fields": {"m_Sprite": {"sprite": UI + ("album_arrow_left" if op == "DecrementPage"
                                                                                                  else "album_arrow_right")}}})
            e["overrides"].append({"target": 2, "component": "Image", "fields": {"m_Color": "#00000000"}})
    for e in s.entities:
        if e["id"] == album:
            e["components"].append({"type": "FirstButtonController", "fields": {"m_firstButton": {"entity": first_slot}}})
        # Keys and pads come back to the album when the zoom closes.
        if e["id"] == close:
            e["overrides"][1]["fields"]["m_OnClick"].append(call(comp(album, "FirstButtonController"), "SelectButton"))

    for fields in slot_fields:
        fields["m_pictureTextPanel"] = comp(zoom, "PictureTextController")
    s.add("DissolvePanel", top, template="templates/ui/dissolve_overlay.json")
    return s


def build():
    return {os.path.join(SCENES, "AlbumFotos.scene.json"): album_fotos()}
