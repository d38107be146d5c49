"""The credits: pages of the credits texts in turn over a night sky, ending on a press or after the last page."""
import os

from kit import *  # noqa: F401,F403  the shared builders read best unqualified in a layout

# Each page: (heading key, line key or None) pairs, shown for PAGE_TIME seconds.
PAGES = [
    [("credits_title", None), ("credits_game_by", "credits_team")],
    [("credits_story", "credits_team"), ("credits_design", "credits_team"), ("credits_programming", "credits_team")],
    [("credits_art", "credits_team"), ("credits_music", "credits_team"), ("credits_translation", "credits_team"),
     ("credits_testing", "credits_team")],
    [("credits_tools", None)],
    [("credits_dedication", None), ("credits_thanks", None)],
]
PAGE_TIME = 5.0
COVER_TIME = 0.5
NIGHT = "#1d2538"


def credits():
    s = Scene()
    s.add("Main Camera", tag="MainCamera", components=[
        {"type": "Camera", "fields": {"m_OrthographicSize": 5.4, "m_BackgroundColor": NIGHT}}])
    s.add("EventSystem", tag="EventSystem", components=[{"type": "EventSystem"}])
    music = s.add("CreditsMusic", components=[{"type": "MusicManagerController"}])
    # The credits last as long as their pages; any press ends them sooner.
    s.add("Credits", components=[{"type": "CreditsController", "fields": {"m_CreditsDuration": PAGE_TIME * len(PAGES) + 1.0}}])
    canvas = s.add("Canvas", tag="Canvas", components=[
        rect(),
        {"type": "Canvas", "fields": {"m_SortingOrder": 0}},
        {"type": "CanvasScaler", "fields": {"m_UiScaleMode": "ScaleWithScreenSize", "m_ReferenceResolution": [1920, 1080],
                                            "m_ScreenMatchMode": "MatchWidthOrHeight", "m_MatchWidthOrHeight": 1}}])
    backdrop = s.add("Backdrop", canvas, components=[rect(stretch=True)])
    for layer in ["sky", "far", "mid", "near"]:
        s.image(backdrop, "Hills " + layer, "sprites/bg_hills_%s.png" % layer, stretch=True, preserve=False, colour="#3a4a78")
    s.add("Night", backdrop, components=[rect(stretch=True), {"type": "Image", "fields": {"m_Color": NIGHT + "a0",
                                                                                         "m_RaycastTarget": False}}])

    pages = []
    for n, lines in enumerate(PAGES):
        page = s.add("Page%d" % (n + 1), canvas, components=[rect(stretch=True)], active=n == 0)
        pages.append(page)
        rows = sum(2 if line else 1 for _, line in lines)
        y = (rows - 1) * 60
        for heading, line in lines:
            big = heading in ("credits_title", "credits_thanks")
            s.label(page, heading, size=84 if big else 44, colour="#ffd98a" if not big else CREAM_TEXT, pos=(0, y),
                    box=(1500, 110 if big else 70))
            y -= 120 if big else 70
            if line:
                s.label(page, line, size=56, pos=(0, y), box=(1500, 80), name="Line " + heading)
                y -= 110
    hint = s.label(canvas, "credits_continue", size=36, colour="#c8d4ff", pos=(0, -470), box=(900, 60), name="Continue")
    s.add("ContinueBlink", components=[{"type": "BlinkText", "fields": {"m_Text": comp(hint, "Text"), "m_Offset": 0.55,
                                                                         "m_Velocity": 2.5}}])

    # A cover of the night colour fades in and out around every page change.
    cover = s.add("Cover", canvas, components=[rect(stretch=True), {"type": "Image", "fields": {
        "m_Color": NIGHT + "00", "m_RaycastTarget": False}}])
    for e in s.entities:
        if e["id"] == cover:
            e["components"].append({"type": "FadeToBlack", "fields": {"m_Image": comp(cover, "Image"), "m_Time": COVER_TIME}})
    fade = comp(cover, "FadeToBlack")
    events = []
    for n in range(1, len(pages)):
        t = n * PAGE_TIME
        events.append({"m_Time": t - COVER_TIME - 0.1, "m_Event": [call(fade, "StartFade", False)]})
        events.append({"m_Time": t, "m_Event": [call({"entity": pages[n - 1]}, "SetActive", False),
                                                call({"entity": pages[n]}, "SetActive", True), call(fade, "StartFade", True)]})
    s.add("DissolvePanel", canvas, template="templates/ui/dissolve_overlay.json")
    cinematic = s.add("Cinematic", components=[{"type": "Cinematic", "fields": {"m_CinematicEvents": events}}])
    for e in s.entities:
        if e["id"] == music:
            e["components"].append({"type": "OnStartEvent", "fields": {"m_OnInitEvent": [
                call(comp(music, "MusicManagerController"), "StartTheme", "Credits"),
                call(comp(cinematic, "Cinematic"), "StartCinematic")]}})
    return s


def build():
    return {os.path.join(SCENES, "Credits.scene.json"): credits()}
