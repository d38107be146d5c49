#!/usr/bin/env python3
"""Writes assets/scenes/Playground.scene.json: one screen that exercises every move and object.

Left to right: a ground jump over a gap, a duck tunnel under a low ceiling, a trap to jump over, a climbable
wall to climb or wall-jump from, an upper platform back to the left, and a plain wall where she stops and,
with the platform dissolving under her, falls to the fall limit and is brought back.
"""
import json
import os

entities = []


def add(e):
    e["id"] = len(entities) + 1
    entities.append(e)
    return e["id"]


def inst(template, x, y, name=None):
    e = {"template": f"templates/{template}.json", "position": [x, y, 0]}
    if name:
        e["name"] = name
    return add(e)


add({"name": "Main Camera", "position": [0, 0, -10], "components": [
    {"type": "Camera", "fields": {"m_OrthographicSize": 5, "m_BackgroundColor": [0.55, 0.78, 0.93, 1]}}]})
inst("stage_managers", 0, 0)
add({"name": "Stage", "components": [{"type": "LevelProperties"}, {"type": "PlatformManager"}]})
add({"name": "FallLimit", "tag": "FallLimit", "position": [0, -6, 0]})
inst("heroine", -8.2, -3.5, "Ozla")
inst("platforms/platform_left_to_right_3", -8.9, -4.0)
inst("platforms/platform_left_to_right_3", -4.6, -4.0)
for x in (-0.8, 0.2, 1.2):  # the duck tunnel's ceiling
    inst("walls/wall_plain_1", x, -2.82)
inst("platforms/platform_left_to_right_5", -1.6, -4.0)
inst("platforms/platform_left_to_right_4", 3.4, -4.0)
inst("traps/spikes", 5.3, -3.5)
inst("walls/wall_climb_6", 7.4, -4.0, "ClimbableWall")
inst("platforms/platform_right_to_left_6", 0.4, -0.8, "UpperPlatform")
inst("walls/wall_plain_3", -0.6, -0.3, "PlainWall")

path = os.path.join("assets", "scenes", "Playground.scene.json")
os.makedirs(os.path.dirname(path), exist_ok=True)
with open(path, "w") as f:
    json.dump({"entities": entities}, f, indent=1)
    f.write("\n")
