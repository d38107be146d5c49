"""The world map: the tall road with its points and markers, the clouds, the rocks, the stage pop-up and back.

The places of the points and the rock band come from the map art's manifest (`sprites/map_background.json`, written
by the art generator into the build's asset folder): build the game once before running the generator, or point
OZLA_MAP_MANIFEST at the manifest.
"""
import json
import os

from kit import *  # noqa: F401,F403  the shared builders read best unqualified in a layout

MANIFEST = os.environ.get("OZLA_MAP_MANIFEST", os.path.join("build", "release", "bin", "assets", "sprites", "map_background.json"))
POINT_TEMPLATES = {"stage": "templates/ui/map_stage_point.json", "marker": "templates/ui/map_marker_point.json"}
CLOUD_ANIMATOR = "animators/map_cloud.json"
# Story worlds in path order with their stage counts; a cloud hangs over each of them.
STORY_STAGES = [4, 5, 6, 6, 7, 7, 7, 8]
# Canvas units the header band covers at the top of the screen (its centre 480, 110 high, plus a little): the
# selected point and its ring stay below it.
HEADER_INSET = 120
MARKERS_BEFORE = {0: 1, 1: 1, 2: 1, 3: 0, 4: 1, 5: 0, 6: 1, 7: 1}  # markers on the road just before each story world


def load_manifest():
    if not os.path.exists(MANIFEST):
        raise SystemExit("screengen: no map manifest at %s (build the game first, or set OZLA_MAP_MANIFEST)" % MANIFEST)
    with open(MANIFEST, encoding="utf-8") as f:
        return json.load(f)


# ---- The stage pop-up (shared with the extra-stage selection) ------------------------------------------------

def stage_popup(s, parent, name="StagePopUp", panel="StagePopUp"):
    """Adds the stage pop-up under `parent`: a dimmed full-screen catcher holding the card with the title, the
    abilities, the feather and the Play / Close buttons. Returns its entity id; `MapPopUpController` is on it.
    The map hides it when it starts; any other screen that uses it hides it the same way (or starts it inactive)."""
    popup = s.add(name, parent, components=[
        rect(stretch=True),
        {"type": "Image", "fields": {"m_Color": "#1d253899", "m_RaycastTarget": True}},
        {"type": "FirstButtonController"}])
    card = s.add("Card", popup, components=[
        rect(size=(1120, 700)), {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "panel"}, "m_Type": "Sliced"}}])
    title = s.label(card, "world_1_name", size=60, colour=TITLE, pos=(0, 240), box=(1000, 96), outline=False, name="Title")

    abilities = s.add("Abilities", card, pos=(-240, 40), components=[rect((-240, 40), (520, 260))])
    s.label(abilities, "map_abilities", size=36, colour=BODY, pos=(0, 85), box=(500, 60), outline=False)
    slots = {}
    for n, (slot, icon) in enumerate([("DoubleJump", "icon_doublejump"), ("Climb", "icon_climb"), ("Skid", "icon_skid")]):
        x = -160 + n * 160
        e = s.image(abilities, slot, UI + icon + "_off", pos=(x, -30), size=(128, 136))
        lit = s.image(e, "Icon", UI + icon, size=(128, 136))
        for ent in s.entities:
            if ent["id"] == e:
                ent["components"].append({"type": "AbilitiesController", "fields": {"m_image": comp(lit, "Image")}})
        slots[slot] = e
    for ent in s.entities:
        if ent["id"] == abilities:
            ent["components"].append({"type": "AbilitiesPanelController", "fields": {
                "m_DoubleJumpImage": {"entity": slots["DoubleJump"]}, "m_ClimbImage": {"entity": slots["Climb"]},
                "m_SkidImage": {"entity": slots["Skid"]}}})

    feather = s.add("Feather", card, pos=(300, 40), components=[rect((300, 40), (300, 260))])
    s.label(feather, "map_feather", size=36, colour=BODY, pos=(0, 85), box=(300, 60), outline=False)
    feather_image = s.image(feather, "FeatherImage", UI + "hud_feather_empty", pos=(0, -30), size=(120, 120))

    play = s.button(card, "PopUpPlay", "map_play", (-230, -230), [call(comp(popup, "MapPopUpController"), "LoadScene")],
                    size=(400, 110), panel=panel)
    s.button(card, "PopUpClose", "map_close", (230, -230), [call(comp(popup, "MapPopUpController"), "ShowPopUp", False)],
             size=(400, 110), panel=panel)
    s.set_first_button(popup, play)
    for ent in s.entities:
        if ent["id"] == popup:
            ent["components"].append({"type": "MapPopUpController", "fields": {
                "m_TittleText": comp(title, "Text"), "m_abilitiesPanel": comp(abilities, "AbilitiesPanelController"),
                "m_feather": {"entity": feather}, "m_featherImage": comp(feather_image, "Image"),
                "m_VioletFeather": {"sprite": UI + "hud_feather_violet"}, "m_GreenFeather": {"sprite": UI + "hud_feather_green"},
                "m_NoFeatherImage": {"sprite": UI + "hud_feather_empty"}}})
    return popup


# ---- Point templates and the cloud animator ------------------------------------------------------------------

def point_template(kind):
    """A map point: its button opens the pop-up; the label, the feather and the glow are children."""
    marker = kind == "marker"
    size = (150, 160) if marker else (112, 120)
    sprite = UI + ("button_round_normal" if marker else "mappoint_unlocked")
    return {"entities": [
        {"id": 1, "name": "MarkerPoint" if marker else "StagePoint", "components": [
            rect(size=size, anchor=(0, 0)),
            {"type": "Image", "fields": {"m_Sprite": {"sprite": sprite}, "m_PreserveAspect": True}},
            {"type": "Button", "fields": dict(BUTTON_COLOURS, m_TargetGraphic=comp(1, "Image"),
                                              m_OnClick=[call(comp(1, "MapStageController"), "LoadPopUp")])},
            {"type": "MapStageController", "fields": {"m_StageNumber": comp(3, "Text"), "m_featherImage": comp(4, "Image"),
                                                      "m_particles": comp(2, "ParticleSystem")}}]},
        # The glow of an open point not passed yet, under the label.
        {"id": 2, "name": "Glow", "parent": 1, "components": [
            rect(size=size),
            {"type": "UiParticles", "fields": {"m_RaycastTarget": False}},
            {"type": "ParticleSystem", "fields": {
                "m_Looping": True, "m_PlayOnAwake": True, "m_StartLifetime": 1.2, "m_StartSpeed": 34, "m_StartSize": 9,
                "m_StartColor": [1.0, 0.86, 0.4, 0.9], "m_SimulationSpace": "Local", "m_RateOverTime": 9, "m_Shape": "Circle",
                "m_ShapeRadius": 58 if marker else 46, "m_MaxParticles": 24,
                "m_ColorOverLifetimeEnabled": True, "m_ColorOverLifetime": {
                    "colorKeys": [{"time": 0, "color": [1.0, 0.9, 0.5, 1]}, {"time": 1, "color": [1.0, 0.75, 0.3, 1]}],
                    "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]}}}]},
        {"id": 3, "name": "Number", "parent": 1, "components": [
            rect(pos=(0, 8 if marker else 6), size=size),
            {"type": "Text", "fields": {"m_Text": "T" if marker else "1", "m_FontSize": 60 if marker else 44, "m_FontStyle": "Bold",
                                        "m_Color": CREAM_TEXT, "m_Alignment": "MiddleCenter", "m_RaycastTarget": False}},
            {"type": "Outline", "fields": {"m_EffectColor": INK, "m_EffectDistance": [2, -2]}}]},
        {"id": 4, "name": "Feather", "parent": 1, "components": [
            rect(pos=(50, 52), size=(64, 64)),
            {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "hud_feather_violet"}, "m_PreserveAspect": True,
                                         "m_RaycastTarget": False}}]}]}


def cloud_animator():
    return {
        "parameters": [{"name": "Despejar", "type": "trigger"}],
        "defaultState": "Covering",
        "states": [{"name": "Covering"},
                   {"name": "Clearing", "clip": "animators/clips/map_cloud_clear.json"},
                   {"name": "Clear", "clip": "animators/clips/map_cloud_gone.json"}],
        "transitions": [{"from": "Covering", "to": "Clearing", "conditions": [{"param": "Despejar"}]},
                        {"from": "Clearing", "to": "Clear", "exitTime": 1}]}


# ---- The map -------------------------------------------------------------------------------------------------

def mapa():
    m = load_manifest()
    width, height = m["size"]
    points = m["points"]
    s = Scene()
    s.add("Main Camera", tag="MainCamera", components=[
        {"type": "Camera", "fields": {"m_OrthographicSize": 5.4, "m_BackgroundColor": "#7fb86a"}}])
    s.add("EventSystem", tag="EventSystem", components=[{"type": "EventSystem"}])
    music = s.add("MapMusic", components=[{"type": "MusicManagerController"}])
    s.add("MapStart", components=[{"type": "OnStartEvent", "fields": {
        "m_OnInitEvent": [call(comp(music, "MusicManagerController"), "StartTheme", "Map")]}}])
    # The map's controller comes before the canvas: its back shortcut closes the pop-up before the back button
    # sees the press, and its scroll cap runs after the scroll view has moved.
    controller = s.add("Map", components=[])
    canvas = s.add("Canvas", tag="Canvas", components=[
        rect(),
        {"type": "Canvas", "fields": {"m_SortingOrder": 0}},
        {"type": "CanvasScaler", "fields": {"m_UiScaleMode": "ScaleWithScreenSize", "m_ReferenceResolution": [1920, 1080],
                                            "m_ScreenMatchMode": "MatchWidthOrHeight", "m_MatchWidthOrHeight": 1}}])

    # The scrolling map: the whole screen catches drags; the content is the art, bottom first.
    view = s.add("MapScroll", canvas, components=[
        rect(stretch=True), {"type": "Image", "fields": {"m_Color": "#00000000", "m_RaycastTarget": True}}, {"type": "RectMask2D"}])
    content = s.add("Content", view, components=[rect(size=(width, height), anchor=(0.5, 0), pivot=(0.5, 0))])
    for tile in m["tiles"]:
        x, y, w, h = tile["rect"]
        s.add("Tile %d" % (y // h), content, components=[
            rect(pos=(x, y), size=(w, h), anchor=(0, 0), pivot=(0, 0)),
            {"type": "Image", "fields": {"m_Sprite": {"sprite": tile["sprite"]}, "m_RaycastTarget": False}}])
    places = s.add("Places", content, components=[rect(stretch=True)])
    place_ids = [s.add("Place %d" % i, places, components=[rect(pos=tuple(p), size=(10, 10), anchor=(0, 0))])
                 for i, p in enumerate(points)]
    road = s.add("Points", content, components=[rect(stretch=True)])
    selector = s.add("Selector", road, components=[
        rect(pos=tuple(points[0]), size=(190, 190), anchor=(0, 0)),
        {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "selector_ring"}, "m_RaycastTarget": False}}])
    band = m["rockBand"]
    rocks = s.add("Rocks", content, components=[
        rect(pos=tuple(band["centre"]), size=(width, 480), anchor=(0, 0)),
        {"type": "Image", "fields": {
            "m_Sprite": {"sprite": band["sprite"]}, "m_RaycastTarget": False,
            # Dissolves from the foot of the ridge up; the mask runs along the band's height (-240..240).
            "m_Material": {"shader": "shaders/dissolve", "floats": {
                "_DissolveAxis": 1, "_DissolveMaskInvert": 1, "_DissolveMaskOffset": -300, "_DissolveNoiseStrength": 120,
                "_DissolveNoiseScale": 5, "_Cull": 0, "_ApplyLight": 0},
                "colors": {"_DissolveEdgeColor": [1.0, 0.85, 0.55, 1.0]}}}}])
    # A cloud over each story world's stretch of road, cleared as the road reaches it.
    clouds = s.add("Clouds", content, components=[rect(stretch=True)])
    cloud_ids = []
    p = 0
    for h, count in enumerate(STORY_STAGES):
        p += MARKERS_BEFORE[h]
        stretch = points[p:p + count]
        p += count
        cx = sum(q[0] for q in stretch) / len(stretch)
        cy = sum(q[1] for q in stretch) / len(stretch)
        spread = max(q[1] for q in stretch) - min(q[1] for q in stretch)
        c = s.add("Cloud %d" % h, clouds, components=[
            rect(pos=(cx, cy), size=(1500, max(520, spread + 360)), anchor=(0, 0)),
            {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "cloud_%d" % (h % 3)}, "m_RaycastTarget": False,
                                         "m_Color": "#ffffffee"}},
            {"type": "Animator", "fields": {"m_Controller": {"controller": CLOUD_ANIMATOR}}}])
        cloud_ids.append(c)

    # The header: the title on a dark band and the way back to the menu.
    header = s.add("Header", canvas, components=[rect(pos=(0, 480), size=(900, 110)),
                                                 {"type": "Image", "fields": {"m_Sprite": {"sprite": UI + "panel_dark"},
                                                                              "m_Type": "Sliced", "m_RaycastTarget": False}}], pos=(0, 480))
    s.label(header, "map_title", size=52)
    back = s.round_button(canvas, "MapBack", "icon_back", (-820, 430), [], panel="Map",
                          components=[{"type": "BackButtonController"}, {"type": "MainMenuBackButtonController"}])
    for e in s.entities:
        if e["id"] == back:
            e["overrides"][1]["fields"]["m_OnClick"] = [call(comp(back, "BackButtonController"), "ReturnToMainMenu")]

    # While the rocks dissolve nothing on the map can be touched.
    no_touch = s.add("RockNoTouchPanel", canvas, active=False, components=[
        rect(stretch=True), {"type": "Image", "fields": {"m_Color": "#00000000", "m_RaycastTarget": True}}])
    popup = stage_popup(s, canvas)
    s.add("DissolvePanel", canvas, template="templates/ui/dissolve_overlay.json")

    for e in s.entities:
        if e["id"] == controller:
            e.setdefault("components", []).append({"type": "MapController", "fields": {
                "m_rockImage": comp(rocks, "Image"), "m_rockNoTouchPanel": {"entity": no_touch},
                "m_stagePointTemplate": {"template": POINT_TEMPLATES["stage"]},
                "m_markerPointTemplate": {"template": POINT_TEMPLATES["marker"]},
                "m_popup": comp(popup, "MapPopUpController"),
                "m_mapStagesPoints": [{"entity": i} for i in place_ids],
                "m_scrollRect": comp(view, "ScrollRect"),
                "m_cloudsAnimators": [comp(c, "Animator") for c in cloud_ids],
                "m_MapTransform": {"entity": road}, "m_Selector": {"entity": selector},
                "m_initialValue": -300, "m_finalValue": 300, "m_topInset": HEADER_INSET}})
        if e["id"] == view:
            e["components"].append({"type": "ScrollRect", "fields": {
                "m_Content": comp(content, "RectTransform"), "m_Horizontal": False, "m_Vertical": True,
                "m_MovementType": "Elastic", "m_Inertia": True}})
        if e["id"] == canvas:
            e["components"].append({"type": "GuiFlavour", "fields": {"m_desktopOnly": [{"entity": selector}], "m_touchOnly": []}})
    return s


def build():
    return {
        os.path.join(SCENES, "Mapa.scene.json"): mapa(),
        os.path.join("assets", POINT_TEMPLATES["stage"]): point_template("stage"),
        os.path.join("assets", POINT_TEMPLATES["marker"]): point_template("marker"),
        os.path.join("assets", CLOUD_ANIMATOR): cloud_animator(),
        os.path.join("assets", "animators", "clips", "map_cloud_clear.json"): {
            "loop": False, "curves": {"alpha": [[0, 0.93], [1.5, 0]], "scale.x": [[0, 1], [1.5, 1.25]], "scale.y": [[0, 1], [1.5, 1.25]]}},
        os.path.join("assets", "animators", "clips", "map_cloud_gone.json"): {"loop": True, "curves": {"alpha": [[0, 0], [1, 0]]}},
    }
