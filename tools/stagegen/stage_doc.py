"""The pieces a stage scene is written from: the scene's fixed entities, template instances with the world's
sprite style, and the box geometry the simulator checks.

Every piece sits on the grid of the templates: platforms are half a unit thick and 1-8 units long with their
origin at the bottom-left corner, walls and dissolving columns one unit wide and 1-8 units tall, likewise.
"""
import json
import os

import hazards

SCENES = os.path.join("assets", "scenes")
DIRECTIONS = ("left_to_right", "right_to_left", "bottom_to_top", "top_to_bottom")
THEMES = {"hills": "Hills", "mountains": "Mountains", "forest": "Forest", "caves": "Caves"}
# The catalogue's background build index names the world's art style.
STYLE_OF_BACKGROUND = {5: "hills", 6: "mountains", 7: "forest", 8: "caves"}
# The firefly forest's and the caves' backgrounds carry lights; the stage's own sprites take them too (they cast no
# shadow: the lights live in the background's space, not the stage's). The caves' shadow colour, right for the
# backdrop, would darken the platforms and the heroine to near black: their sprites keep an ambient floor.
LIT_STYLES = {"forest": 0.0, "caves": 0.7}   # style: ambient floor of the stage's sprites
LIT = {"type": "LightSettings2D", "fields": {"CastShadows": False, "RecieveShadows": True}}

PLATFORM_THICKNESS = 0.5
SPIKES_SIZE = (1.0, 0.5)        # sprites/common.json#trap_spikes at 100 px per unit, pivot bottom-centre
SPIKES_HIT = (0.8, 0.3)         # the trap's collider: W - 0.2 wide, 0.6 H tall from its base
SPIKES_GONE = 1.0 / 5.0 + 1.0 / 60.0   # a trap's dissolve (1 unit at speed 5) and the step that destroys it
ORB_SIZE = (0.7, 0.7)
ORB_COLOUR = "#7fe0ffff"        # cold blue: apart from the feather's gold and the spikes' red
GATE_COLOUR = "#b8d8ffff"       # a wall's sprite tinted like its orb, so the eye pairs them
GATE_SPEED = 10.0
NOISE_STRENGTH = 0.6
# The sphere's icons, in the order of the heroine's abilities.
LOST_ABILITIES = ("jump", "wall_jump", "double_jump", "climb", "duck")


class Box:
    """An axis-aligned solid or volume in world units, with what the simulator needs to know about it."""

    def __init__(self, kind, x0, y0, x1, y1, direction=None, speed=0.0, climbable=False, name=""):
        self.kind = kind            # "platform", "wall", "trap", "exit", "feather", "slowmo"
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1
        self.direction = direction  # dissolve direction of a platform
        self.speed = speed          # dissolve speed, units per second
        self.climbable = climbable
        self.name = name

    def __repr__(self):
        return f"{self.kind}({self.x0:.2f},{self.y0:.2f})-({self.x1:.2f},{self.y1:.2f})"


class Stage:
    """One stage scene being written: entities in file order plus the boxes they make."""

    def __init__(self, name, style, abilities):
        self.name = name
        self.style = style
        self.abilities = dict(abilities)   # the heroine's abilities for the whole stage
        self.entities = []
        self.boxes = []
        self.start = None                   # heroine's feet at the start
        self.exit = None
        self.feather = None
        self.notes = []                     # what the layout asks of her, for the docs and the checks
        self.tutorial = False
        self.counter = {}
        self.lit = style in LIT_STYLES
        # A vertical stage is shown turned: 10 units wide and 17.8 tall, and she falls out below y = -9.889.
        self.vertical = False
        self.lost = None                    # (ability index, target point) when the stage takes one away

    # ---- entities -------------------------------------------------------------------------------------------
    def add(self, e):
        e["id"] = len(self.entities) + 1
        self.entities.append(e)
        return e["id"]

    def _light(self, e):
        if self.lit:
            light = dict(LIT, fields=dict(LIT["fields"]))
            if LIT_STYLES[self.style]:
                light["fields"]["Ambient"] = LIT_STYLES[self.style]
            # Beside an entity's own components (a gate's), or alone on a template instance.
            e["components"] = e.get("components", []) + [light]
        return e

    def _name(self, base):
        n = self.counter.get(base, 0) + 1
        self.counter[base] = n
        return f"{base} {n}"

    def _style_overrides(self, sprite, edge):
        atlas = f"sprites/level_{self.style}.json"
        out = [{"component": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": f"{atlas}#{sprite}"}}}]
        if edge:
            out.append({"target": 2, "component": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": f"{atlas}#{edge}"}}})
        return out

    def platform(self, direction, length, x, top, speed=None, name=None):
        """A dissolving piece; `top` is the y of its upper face. Horizontal ones are slabs of `length` units,
        vertical ones (`bottom_to_top`, `top_to_bottom`) climbable columns one unit wide and `length` tall."""
        assert direction in DIRECTIONS and 1 <= length <= 8 and int(length) == length
        horizontal = direction in ("left_to_right", "right_to_left")
        w, h = (length, PLATFORM_THICKNESS) if horizontal else (1, length)
        y = top - h
        sprite, edge = (f"platform_{length}", "edge_h") if horizontal else (f"wall_climb_{length}", "edge_v")
        e = {"template": f"templates/platforms/platform_{direction}_{length}.json",
             "name": name or self._name("Platform"), "position": [round(x, 3), round(y, 3), 0],
             "overrides": self._style_overrides(sprite, edge)}
        if speed is not None and speed != 3.0:
            e["overrides"].append({"component": "DissolveEffectTriggerNew", "fields": {"m_DissolveSpeed": speed}})
        self.add(self._light(e))
        b = Box("platform", x, y, x + w, y + h, direction, speed if speed is not None else 3.0,
                climbable=not horizontal, name=e["name"])
        self.boxes.append(b)
        return b

    def wall(self, height, x, y, climbable, name=None):
        """A lasting wall one unit wide standing with its foot at `y`; it can be climbed when `climbable`."""
        assert 1 <= height <= 8 and int(height) == height
        kind = "climb" if climbable else "plain"
        e = {"template": f"templates/walls/wall_{kind}_{height}.json", "name": name or self._name("Wall"),
             "position": [round(x, 3), round(y, 3), 0], "overrides": self._style_overrides(f"wall_{kind}_{height}", None)}
        self.add(self._light(e))
        b = Box("wall", x, y, x + 1, y + height, climbable=climbable, name=e["name"])
        self.boxes.append(b)
        return b

    def spikes(self, cx, floor):
        sid = self.add({"template": "templates/traps/spikes.json", "name": self._name("Spikes"),
                        "position": [round(cx, 3), round(floor, 3), 0]})
        b = Box("trap", cx - SPIKES_HIT[0] / 2, floor, cx + SPIKES_HIT[0] / 2, floor + SPIKES_HIT[1])
        b.entity, b.dissolver = sid, "TrapsDissolveEffect"
        self.boxes.append(b)
        return b

    def heroine(self, x, feet):
        self.start = (x, feet)
        ab = self.abilities
        habilities = {"m_WallJump": ab["wall_jump"], "m_Jump": ab["jump"], "m_DoubleJump": ab["double_jump"],
                      "m_Climb": ab["climb"], "m_Duck": ab["duck"]}
        # Before the stage entity: her Start runs first, and the stage's start then blocks or frees her control.
        self.add(self._light({"template": "templates/heroine.json", "name": "Ozla", "position": [round(x, 3), round(feet, 3), 0],
                              "overrides": [{"component": "Player", "fields": {"m_PlayerHabilities": habilities}}]}))

    def stage_entity(self):
        stage = self.add({"name": "Stage", "components": []})
        e = self.entities[-1]
        e["components"] = [
            {"type": "LevelProperties", "fields": {"m_FondoPosition": [0, 0, 0], "m_InitEvent": [
                {"target": {"component": [stage, "MusicManagerController"]}, "op": "StartTheme",
                 "arg": THEMES[self.style]}]}},
            {"type": "PlatformManager"},
            {"type": "MusicManagerController"},
            {"type": "PauseMenu"}]
        if self.vertical:
            e["components"][0]["fields"]["m_IsVertical"] = True
        if self.lost:
            self._lost_entities(stage)
        self.add({"name": "FallLimit", "tag": "FallLimit", "position": [0, self.fall_limit(), 0]})

    def fall_limit(self):
        return round(-1 - 5 * 16 / 9, 3) if self.vertical else -6

    def exit_at(self, x, feet):
        self.exit = (x, feet)
        self.add({"name": "Exit", "tag": "Interact", "layer": "Interact", "position": [round(x, 3), round(feet, 3), 0],
                  "components": [
                      {"type": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": "sprites/common.json#exit"},
                                                            "m_SortingOrder": 4}},
                      {"type": "BoxCollider2D", "fields": {"m_IsTrigger": True, "m_Size": [1, 1.8], "m_Offset": [0, 0.9]}},
                      {"type": "ExitTrigger"}]})
        self.boxes.append(Box("exit", x - 0.5, feet, x + 0.5, feet + 1.8))

    def feather_at(self, x, y):
        """The feather floats with its pick-up volume centred 0.35 above (x, y)."""
        self.feather = (x, y)
        fid = len(self.entities) + 1
        self.add({"name": "Feather", "tag": "Interact", "layer": "Interact", "position": [round(x, 3), round(y, 3), 0],
                  "components": [
                      {"type": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": "sprites/common.json#feather"},
                                                            "m_SortingOrder": 15}},
                      {"type": "BoxCollider2D", "fields": {"m_IsTrigger": True, "m_Size": [0.6, 0.7], "m_Offset": [0, 0.35]}},
                      {"type": "FloatingMovement", "fields": {"m_Velocity": 2.5, "m_Magnitude": 0.12}},
                      {"type": "RecolectablePluma", "fields": {
                          "m_FloatingMovement": {"component": [fid, "FloatingMovement"]},
                          "m_SpriteRenderer": {"component": [fid, "SpriteRenderer"]},
                          "m_Tutorial": self.tutorial}}]})
        self.boxes.append(Box("feather", x - 0.3, y - 0.12, x + 0.3, y + 0.82))

    def orb(self, x, y, targets, name=None):
        """A floating orb she must touch: a one-shot event volume that starts the dissolve of `targets` (spikes
        or gates, given by their boxes) and then goes. It floats, so it reads as something to reach."""
        oid = len(self.entities) + 1
        calls = [{"target": {"component": [t.entity, t.dissolver]}, "op": "TriggerEffect"} for t in targets]
        self.add({"name": name or self._name("Orb"), "tag": "Interact", "layer": "Interact",
                  "position": [round(x, 3), round(y, 3), 0],
                  "components": [
                      {"type": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": "sprites/common.json#death_ball"},
                                                            "m_Color": ORB_COLOUR, "m_SortingOrder": 14}},
                      {"type": "BoxCollider2D", "fields": {"m_IsTrigger": True, "m_Size": list(ORB_SIZE)}},
                      {"type": "FloatingMovement", "fields": {"m_Velocity": 3.0, "m_Magnitude": 0.1}},
                      {"type": "OnTriggerEvent", "fields": {"m_DestroyAtEnd": True, "m_Event": calls}}]})
        b = Box("event", x - ORB_SIZE[0] / 2, y - ORB_SIZE[1] / 2 - 0.1, x + ORB_SIZE[0] / 2, y + ORB_SIZE[1] / 2 + 0.1,
                name=self.entities[oid - 1]["name"])
        b.targets = list(targets)
        self.boxes.append(b)
        return b

    def gate(self, height, x, y):
        """A wall one unit wide that blocks the way until an orb dissolves it (top to bottom), its collider
        shrinking with the line; it is no platform, so her touch does not start it."""
        assert 1 <= height <= 8 and int(height) == height
        gid = len(self.entities) + 1
        atlas = f"sprites/level_{self.style}.json"
        self.add(self._light({"name": self._name("Gate"), "position": [round(x, 3), round(y, 3), 0], "components": [
            {"type": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": f"{atlas}#wall_plain_{height}"}, "m_SortingOrder": 5,
                                                  "m_Color": GATE_COLOUR,
                                                  "m_Material": {"shader": "shaders/dissolve", "floats": {
                                                      "_DissolveAxis": 1, "_DissolveMaskInvert": -1,
                                                      "_DissolveMaskOffset": 100.0, "_DissolveNoiseStrength": 0.0,
                                                      "_Cull": 2, "_ApplyLight": 0}}}},
            {"type": "BoxCollider2D", "fields": {"m_Size": [1, height], "m_Offset": [0.5, height / 2], "m_Friction": 0}},
            {"type": "CinematicDissolveEffect", "fields": {
                "m_dissolveDirection": "top_to_bottom", "m_DissolveSpeed": GATE_SPEED, "m_NoiseStrengths": NOISE_STRENGTH,
                "m_initialValue": float(height), "m_finalValue": 0.0, "m_AuxFinalValue": -NOISE_STRENGTH * 0.5}}]}))
        b = Box("wall", x, y, x + 1, y + height, direction="top_to_bottom", speed=GATE_SPEED,
                name=self.entities[gid - 1]["name"])
        b.entity, b.dissolver, b.gate = gid, "CinematicDissolveEffect", True
        self.boxes.append(b)
        return b

    def lose_ability(self, ability, point):
        """The stage takes `ability` away: her entity is written without it, and at the start a sphere with its
        icon rises from her and flies to `point` (where she would have used it)."""
        self.lost = (LOST_ABILITIES.index(ability), point)
        self.abilities[ability] = False

    def _lost_entities(self, stage_id):
        """The sphere's spawner at her start and its target point; answers the start-up call that spawns it."""
        index, point = self.lost
        x, feet = self.start
        spawner = self.add({"name": "Lost ability", "position": [round(x, 3), round(feet + 1.4, 3), 0],
                            "components": [{"type": "InstantiatePrefabEvent",
                                            "fields": {"m_PrefabList": ["templates/fx/abilities_sphere.json"]}}]})
        target = self.add({"name": "Lost ability point", "position": [round(point[0], 3), round(point[1], 3), 0]})
        fields = self.entities[stage_id - 1]["components"][0]["fields"]
        fields["m_PosToGo"] = {"entity": target}
        fields["m_LostPowerIndex"] = index
        fields["m_InitEvent"].append({"target": {"component": [spawner, "InstantiatePrefabEvent"]},
                                      "op": "InstantiatePrefab", "arg": 0})

    def slowmo(self, x0, x1, y0, y1, enter, exit_, name="Hint"):
        """A tutorial volume: its abilities while she is inside, then `exit_` for the rest of the stage."""
        def hab(a):
            return {"m_WallJump": a["wall_jump"], "m_Jump": a["jump"], "m_DoubleJump": a["double_jump"],
                    "m_Climb": a["climb"], "m_Duck": a["duck"]}
        self.add({"name": name, "tag": "Trigger", "layer": "LevelTriggers",
                  "position": [round((x0 + x1) / 2, 3), round(y0, 3), 0],
                  "components": [
                      {"type": "BoxCollider2D", "fields": {"m_IsTrigger": True, "m_Size": [round(x1 - x0, 3), round(y1 - y0, 3)],
                                                           "m_Offset": [0, round((y1 - y0) / 2, 3)]}},
                      {"type": "SlowMoTrigger", "fields": {"m_EnterPowers": hab(enter), "m_ExitPowers": hab(exit_)}}]})
        self.boxes.append(Box("slowmo", x0, y0, x1, y1, name=name))

    # ---- output ---------------------------------------------------------------------------------------------
    def document(self):
        return {"entities": self.entities + hazards.pit_shades(self, len(self.entities) + 1)}

    def write(self, folder=SCENES):
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, self.name + ".scene.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(self.document(), f, indent=1)
            f.write("\n")
        return path

    def solids(self):
        return [b for b in self.boxes if b.kind in ("platform", "wall")]


# The world background scene's camera draws the backdrop layer (6) below; the stage camera all the rest.
BACKDROP_LAYER = 6
STAGE_CULLING_MASK = 0xffffffff & ~(1 << BACKDROP_LAYER)


def camera(stage):
    stage.add({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
               "components": [{"type": "Camera", "fields": {"m_OrthographicSize": 5, "m_BackgroundColor": [0, 0, 0, 0],
                                                            # over the world background's camera: everything but the backdrops
                                                            "m_ClearFlags": "Depth", "m_CullingMask": STAGE_CULLING_MASK}},
                              {"type": "StageCamera"}]})
