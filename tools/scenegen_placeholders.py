#!/usr/bin/env python3
"""Writes the scene flow's scene data into assets/scenes: the build list, the world catalogue (on the Scenes
manager in "ThingsToLoad"), the loading screen, placeholder menus, the four world backgrounds and a placeholder
scene for every stage of the catalogue.

Run from the repository root: python3 tools/scenegen_placeholders.py
"LoadScreen" and "ThingsToLoad" (which holds the catalogue) are always rewritten. A menu, background or stage scene that
is no longer a placeholder (written by the stage generator or by hand) is left alone: only files that still carry the
placeholder marker entity are rewritten.

Memory sentences follow the English table: a stage gets exactly the sentence keys that table has for it (1-3 for
story and tutorial stages); without the table every such stage gets one or two.
"""
import json
import os
import re

SCENES = os.path.join("assets", "scenes")
MARKER = "placeholder"  # name of the marker entity of generated stage scenes
EN_TABLE = os.path.join("assets", "localization", "localization_en.json")

# Build indices 5-8 are the world backgrounds (FONDO_SCENE).
BACKGROUNDS = [("Colinas", "COLINAS", "#9fd7f5"), ("Muntanyes", "MUNTANYES", "#c9dcec"),
               ("Bosque", "BOSQUE", "#355c4a"), ("Cuevas", "CUEVAS", "#2a2440")]
HILLS, MOUNTAINS, FOREST, CAVES = 5, 6, 7, 8

# (type, stages, background build index) in catalogue order.
WORLDS = [
    ("Tutorial", 5, HILLS),      # 0 the tutorial
    ("History", 4, HILLS),       # 1
    ("Tutorial", 2, HILLS),      # 2 interlude
    ("History", 5, HILLS),       # 3
    ("Tutorial", 2, MOUNTAINS),  # 4 interlude
    ("History", 6, MOUNTAINS),   # 5
    ("History", 6, MOUNTAINS),   # 6
    ("Tutorial", 3, FOREST),     # 7 interlude
    ("History", 7, FOREST),      # 8
    ("History", 7, FOREST),      # 9
    ("Tutorial", 2, CAVES),      # 10 interlude
    ("History", 7, CAVES),       # 11
    ("Tutorial", 2, CAVES),      # 12 interlude
    ("History", 8, CAVES),       # 13
    ("DeruzeBox", 30, HILLS),    # 14 extra stages, easy
    ("DeruzeBox", 30, MOUNTAINS),  # 15 middle
    ("DeruzeBox", 30, CAVES),    # 16 hard
]
FIRST_STAGE_BUILD_INDEX = 9
MENUS_BEFORE = ["LoadScreen", "MainMenu", "ThingsToLoad", "Mapa", "CajonSastre"]
MENUS_AFTER = ["AlbumFotos", "Credits", "Congrats", "Continue"]
PLACEHOLDER_MENUS = ["MainMenu", "Mapa", "CajonSastre", "AlbumFotos", "Credits", "Congrats", "Continue"]

# Heroine warm white, owl amber, old man pale blue.
COLORS = {"m_OzlaColor": [1.0, 0.96, 0.88, 1.0], "m_BuhoColor": [0.98, 0.76, 0.36, 1.0], "m_ViejoColor": [0.62, 0.8, 1.0, 1.0]}
SPEAKERS = ["Ozla", "Buho", "Viejo"]


def stage_scene_name(world, stage):
    # The first tutorial stage keeps the name the level-design skip loads.
    if world == 0:
        return f"Tutorial1_{stage + 1}"
    return f"Stage_{world}_{stage}"


def sentence_counts():
    """(world, stage) -> number of sentence keys in the English table, or None without the table."""
    try:
        with open(EN_TABLE, encoding="utf-8") as f:
            table = json.load(f)
    except (OSError, ValueError):
        return None
    counts = {}
    for group in table.get("data", []):
        for item in group.get("items", []):
            m = re.fullmatch(r"stage_(\d+)_(\d+)_sentence_(\d+)", item.get("key", ""))
            if m:
                key = (int(m[1]), int(m[2]))
                counts[key] = max(counts.get(key, 0), int(m[3]))
    return counts


def powers(world, kind, stage):
    """The abilities a stage offers: learnt in the tutorial, then opened world by world; all in extra stages."""
    if kind == "DeruzeBox":
        return True, True, True
    if world == 0:
        return stage >= 2, stage >= 3, stage >= 4
    return world >= 3, world >= 5, world >= 8


def catalogue():
    counts = sentence_counts()
    worlds, stages = [], []
    build = FIRST_STAGE_BUILD_INDEX
    for w, (kind, n, background) in enumerate(WORLDS):
        infos = []
        for s in range(n):
            double_jump, climb, duck = powers(w, kind, s)
            sentences = []
            if kind != "DeruzeBox":
                count = counts.get((w, s), 0) if counts is not None else 1 + (w + s) % 2
                for k in range(1, count + 1):
                    sentences.append({"m_Sentence": f"stage_{w}_{s}_sentence_{k}",
                                      "m_Owner": SPEAKERS[(w + s + k - 1) % 3], "m_DissolveTime": 1.25})
            infos.append({"m_Name": f"stage_{w}_{s}_title", "m_OzlaSentences": sentences,
                          "m_DoubleJump": double_jump, "m_Climb": climb, "m_Duck": duck})
            stages.append((w, s, kind, background, build + s))
        worlds.append({"m_Name": f"world_{w}_name", "m_WorldType": kind, "m_BuildIndex": background,
                       "m_InitialScene": build, "m_ScenesInfo": infos})
        build += n
    return worlds, stages


class Doc:
    def __init__(self):
        self.entities = []

    def add(self, e):
        e["id"] = len(self.entities) + 1
        self.entities.append(e)
        return e["id"]

    def write(self, name):
        path = os.path.join(SCENES, name + ".scene.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump({"entities": self.entities}, f, indent=1)
            f.write("\n")


# Backdrops sit on their own layer: the world background's camera draws only them (once, kept while they stand
# still) and the stage's camera everything else over them.
BACKDROP_LAYER = 6
STAGE_CULLING_MASK = 0xffffffff & ~(1 << BACKDROP_LAYER)


def camera(doc, color, size=5, **extra):
    fields = {"m_OrthographicSize": size, "m_BackgroundColor": color}
    fields.update(extra)
    return doc.add({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                    "components": [{"type": "Camera", "fields": fields}]})


def label(doc, text):
    canvas = doc.add({"name": "Canvas", "tag": "Canvas", "components": [
        {"type": "RectTransform", "fields": {"m_AnchorMin": [0.5, 0.5], "m_AnchorMax": [0.5, 0.5], "m_Pivot": [0.5, 0.5],
                                             "m_AnchoredPosition": [0, 0], "m_SizeDelta": [100, 100]}},
        {"type": "Canvas", "fields": {"m_SortingOrder": 0}},
        {"type": "CanvasScaler", "fields": {"m_UiScaleMode": "ScaleWithScreenSize", "m_ReferenceResolution": [1920, 1080]}}]})
    doc.add({"name": "Label", "parent": canvas, "components": [
        {"type": "RectTransform", "fields": {"m_AnchorMin": [0.5, 0.5], "m_AnchorMax": [0.5, 0.5], "m_Pivot": [0.5, 0.5],
                                             "m_AnchoredPosition": [0, 0], "m_SizeDelta": [1600, 160]}},
        {"type": "Text", "fields": {"m_Text": text, "m_FontSize": 72, "m_Color": "#fff4d6", "m_Alignment": "MiddleCenter",
                                    "m_RaycastTarget": False}}]})


def menu_scene(name):
    doc = Doc()
    doc.add({"name": MARKER})
    camera(doc, "#1d2538")
    label(doc, name)
    doc.write(name)


def load_screen():
    doc = Doc()
    camera(doc, "#10131c")
    screen = doc.add({"name": "LoadingScreen", "components": [{"type": "LoadingScreenController"}]})
    # A bar of the plain white sprite (8 px at 100 px per unit) that grows as the managers come up.
    doc.add({"name": "ProgressBar", "position": [-4, -3, 0], "scale": [100, 2, 1], "components": [
        {"type": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": "sprites/common.json#white"}, "m_Color": "#f3e37a"}},
        {"type": "LoadingProgressBar", "fields": {"m_LoadingScreen": {"component": [screen, "LoadingScreenController"]},
                                                  "m_FullScale": 100}}]})
    doc.write("LoadScreen")


def things_to_load(worlds):
    doc = Doc()
    doc.add({"name": "Scenes", "components": [
        {"type": "Scenes", "fields": {"m_InfoScenes": worlds, "m_OwnersColors": COLORS}},
        {"type": "AnalyticsManager"}]})
    # After Scenes, which loads the save record the language choice is read from.
    doc.add({"name": "Localization", "components": [{"type": "LocalizationManager"}]})
    # Input, LogicGame, the effect pool and manager, touch particles and the audio managers.
    doc.add({"template": "templates/stage_managers.json"})
    # The black bars of screens that are not 16:9, over every other canvas (no scaler: units are pixels).
    doc.add({"name": "AspectRatioControllerCanvas", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"m_SortingOrder": 30000}},
        {"type": "AspectRatioControllerCanvas"}]})
    debug_manager(doc)
    doc.write("ThingsToLoad")


# The developer log over everything, off until its finger combination is held: three fingers, three again, then
# four (each held a second, lifting between holds); two fingers three times turns it off. It never starts a stage itself.
DEBUG_ON = [3, 3, 4]
DEBUG_OFF = [2, 2, 2]


def debug_manager(doc):
    manager = doc.add({"name": "DebugManager"})
    canvas = doc.add({"name": "DebugCanvas", "parent": manager, "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"m_SortingOrder": 31000}},
        {"type": "CanvasScaler", "fields": {"m_UiScaleMode": "ScaleWithScreenSize", "m_ReferenceResolution": [1920, 1080]}}]})
    label = doc.add({"name": "DebugText", "parent": canvas, "components": [
        {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_Pivot": [0.5, 0.5],
                                             "m_AnchoredPosition": [0, 0], "m_SizeDelta": [-40, -40]}},
        {"type": "Text", "enabled": False, "fields": {"m_Text": "", "m_FontSize": 22, "m_Color": "#e8f0ffd0",
                                                      "m_Alignment": "LowerLeft", "m_VerticalOverflow": "Truncate",
                                                      "m_RaycastTarget": False}}]})
    doc.entities[manager - 1]["components"] = [
        {"type": "TripleTouchDetection", "fields": {"m_Time": 1.0}},
        {"type": "DebugManager", "fields": {"m_AutoStart": False, "m_DebugText": {"component": [label, "Text"]},
                                            "m_ActiveCombination": DEBUG_ON, "m_DeactiveCombination": DEBUG_OFF}}]


def background(name, enum_name, color):
    doc = Doc()
    doc.add({"name": MARKER})
    camera(doc, color, m_Depth=-1, m_CullingMask=1 << BACKDROP_LAYER, m_CacheStatic=True)
    fondo = doc.add({"name": "Fondo_" + enum_name, "components": [{"type": "FondoManager"}]})
    # The world's backdrop, sky at the back (the stage rescales the background by its camera). Not its foreground
    # layer: under a stage lies the drop, which the stage shades, and grass or snow there would seem to catch her.
    style = {"COLINAS": "hills", "MUNTANYES": "mountains", "BOSQUE": "forest", "CUEVAS": "caves"}[enum_name]
    lit = enum_name in WORLD_LIGHTS
    for order, layer in ((-40, "sky"), (-30, "far"), (-20, "mid")):
        components = [{"type": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": f"sprites/bg_{style}_{layer}.png"},
                                                            "m_SortingOrder": order}}]
        if lit:
            components.append({"type": "LightSettings2D", "fields": {"CastShadows": False, "RecieveShadows": True}})
        doc.add({"name": "Backdrop_" + layer, "parent": fondo, "layer": BACKDROP_LAYER, "components": components})
    if lit:
        world_lights(doc, WORLD_LIGHTS[enum_name])
    doc.write(name)


# The firefly forest and the caves are lit: the backdrop, dimmed to the shadow colour, shows its own colours
# where a light falls. Fireflies drift up and down; the caves have lanterns shining down and glowing crystals.
WORLD_LIGHTS = {
    "BOSQUE": {"shadow": "#7d8aa0", "blend": "Multiplicative", "lights": [
        # x, y, size, angle, colour, intensity, bobbing speed (0: still)
        (-6.5, 1.5, 3, 360, "#f4ff9a", 1.3, 0.9), (-2.5, 3.2, 3, 360, "#dfff8a", 1.2, 1.2),
        (1.5, 0.5, 3, 360, "#f4ff9a", 1.3, 0.7), (5.5, 2.6, 3, 360, "#e8ff7a", 1.2, 1.1),
        (7.5, -1.0, 3, 360, "#f4ff9a", 1.1, 0.8)]},
    # The caves are dark already: additive blending lifts them towards the lights' colours.
    "CUEVAS": {"shadow": "#3c3850", "blend": "Additive", "lights": [
        (-5.0, 4.6, 8, 70, "#ffc27a", 1.4, 0), (0.5, 4.6, 8, 70, "#ffb366", 1.4, 0), (6.0, 4.6, 8, 70, "#ffc27a", 1.4, 0),
        (-2.5, -2.5, 3, 360, "#7ae8ff", 1.2, 0), (3.5, -1.5, 3, 360, "#9a8aff", 1.1, 0)]},
}


def world_lights(doc, spec):
    doc.add({"name": "Lighting", "components": [
        {"type": "ShadowController", "fields": {"shadowColor": spec["shadow"], "blendMode": spec["blend"]}}]})
    for i, (x, y, size, angle, color, intensity, bob) in enumerate(spec["lights"]):
        components = [{"type": "LightSource", "fields": {"size": size, "angle": angle, "lightColor": color,
                                                         "intensity": intensity}}]
        if bob:
            components.append({"type": "FloatingMovement", "fields": {"m_Velocity": bob, "m_Magnitude": 0.4}})
        doc.add({"name": f"Light {i + 1}", "position": [x, y, 0], "components": components})


def is_placeholder(path):
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError):
        return True  # absent (or unreadable): ours to write
    return any(e.get("name") == MARKER for e in doc.get("entities", []))


def stage_scene():
    doc = Doc()
    doc.add({"name": MARKER})
    camera(doc, [0, 0, 0, 0], m_ClearFlags="Depth", m_CullingMask=STAGE_CULLING_MASK)
    # The heroine first: her Start runs before the stage's, which blocks or frees her control.
    doc.add({"template": "templates/heroine.json", "name": "Ozla", "position": [-7.5, -3.5, 0]})
    doc.add({"name": "Stage", "components": [
        {"type": "LevelProperties", "fields": {"m_FondoPosition": [0, 0, 0]}},
        {"type": "PlatformManager"},
        {"type": "MusicManagerController"},
        {"type": "PauseMenu"}]})
    doc.add({"name": "FallLimit", "tag": "FallLimit", "position": [0, -6, 0]})
    doc.add({"template": "templates/platforms/platform_left_to_right_8.json", "name": "Floor", "position": [-9, -4, 0]})
    doc.add({"template": "templates/platforms/platform_left_to_right_8.json", "name": "Floor 2", "position": [-1, -4, 0]})
    doc.add({"name": "Exit", "position": [6.5, -3.5, 0], "components": [
        {"type": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": "sprites/common.json#exit"}, "m_SortingOrder": 4}},
        {"type": "BoxCollider2D", "fields": {"m_IsTrigger": True, "m_Size": [1, 1.8], "m_Offset": [0, 0.9]}},
        {"type": "ExitTrigger"}]})
    return doc


def main():
    os.makedirs(SCENES, exist_ok=True)
    worlds, stages = catalogue()
    build = list(MENUS_BEFORE) + [b[0] for b in BACKGROUNDS]
    assert len(build) == FIRST_STAGE_BUILD_INDEX
    for (w, s, kind, _bg, index) in stages:
        assert index == len(build), "stage scenes must follow each other in catalogue order"
        build.append(stage_scene_name(w, s))
    build += MENUS_AFTER
    with open(os.path.join(SCENES, "build.json"), "w", encoding="utf-8") as f:
        json.dump({"scenes": build}, f, indent=1)
        f.write("\n")

    load_screen()
    things_to_load(worlds)
    def ours(name):
        return is_placeholder(os.path.join(SCENES, name + ".scene.json"))

    for name in PLACEHOLDER_MENUS:
        if ours(name):
            menu_scene(name)
    for name, enum_name, color in BACKGROUNDS:
        if ours(name):
            background(name, enum_name, color)
    written = 0
    for (w, s, kind, _bg, _index) in stages:
        name = stage_scene_name(w, s)
        path = os.path.join(SCENES, name + ".scene.json")
        if is_placeholder(path):
            stage_scene().write(name)
            written += 1
    print(f"build list: {len(build)} scenes; {len(worlds)} worlds; {written} placeholder stage scenes written")


if __name__ == "__main__":
    main()
