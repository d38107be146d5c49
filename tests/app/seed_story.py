#!/usr/bin/env python3
"""Writes a plain progress document with the story open up to one stage, for `ozla --seed-save`.

usage: seed_story.py FRESH.json WORLD STAGE [--feathers] [--rocks-gone] > SEEDED.json
FRESH.json is a fresh save as `ozla --print-save` prints it. Every stage before (WORLD, STAGE) in catalogue order
is unlocked and passed (with its feather when --feathers is given), (WORLD, STAGE) is unlocked and is the last
stage reached. --rocks-gone records the map's rocks as already dissolved.
"""
import json
import sys

doc = json.load(open(sys.argv[1]))
world, stage = int(sys.argv[2]), int(sys.argv[3])
feathers = "--feathers" in sys.argv
for w in doc["m_worlds"]:
    if w["id"] > world or w["world_type"] == 2:
        continue
    for s in w["m_stages"]:
        if w["id"] == world and s["id"] > stage:
            continue
        s["unlock"] = True
        if w["id"] < world or s["id"] < stage:
            s["passed"] = True
            s["collectable"] = feathers
doc["id_last_world"], doc["id_last_stage"] = world, stage
if feathers:
    doc["total_feathers"] = sum(s["collectable"] for w in doc["m_worlds"] for s in w["m_stages"])
if "--rocks-gone" in sys.argv:
    doc["return_map_unlock"] = True
json.dump(doc, sys.stdout, indent=1)
