"""Counts the building blocks the stage scenes use, world by world, and writes the table into docs/level-design.md.

Run from the repository root:  python3 tools/stagegen/census.py [--write]

The blocks are read back from the scenes themselves (not from the generator's intent), so the table stays true
to what ships: a plain wall standing on a floor is a wall to jump, plain walls hanging just over a floor are a
tunnel's ceiling, a stage with one kick-off wall has two tiers, with two or more it zigzags up the screen; an
orb's one-shot event names the spikes or gates it dissolves.
"""
import argparse
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

DOC = os.path.join("docs", "level-design.md")
BEGIN = "<!-- block census: written by tools/stagegen/census.py -->"
END = "<!-- end of block census -->"
COLUMNS = ("stages", "one way", "two tiers", "zigzag", "vertical", "platforms", "against her", "kick walls", "walls to jump",
           "tunnels", "spikes", "rising pillars", "sinking pillars", "floating orbs", "spikes on request", "gates",
           "lost ability", "hints")

_SLAB = re.compile(r"platforms/platform_(left_to_right|right_to_left)_(\d)\.json$")
_COLUMN = re.compile(r"platforms/platform_(bottom_to_top|top_to_bottom)_(\d)\.json$")
_WALL = re.compile(r"walls/wall_(climb|plain)_(\d)\.json$")


def count(entities):
    """{column: n} of one stage scene."""
    n = dict.fromkeys(COLUMNS, 0)
    n["stages"] = 1
    slabs, plain = [], []
    kicks = 0
    vertical = False
    for e in entities:
        for comp in e.get("components", []):
            if comp.get("type") == "LevelProperties" and comp.get("fields", {}).get("m_IsVertical"):
                vertical = True
        t = e.get("template", "")
        x, y = (e.get("position") or [0, 0])[:2]
        m = _SLAB.search(t)
        if m:
            slabs.append((m.group(1), x, x + int(m.group(2)), y + 0.5, e.get("name") == "First platform"))
            continue
        m = _COLUMN.search(t)
        if m:
            kicks += 1
            n["rising pillars" if m.group(1) == "bottom_to_top" else "sinking pillars"] += 1
            continue
        m = _WALL.search(t)
        if m:
            if m.group(1) == "climb":
                kicks += 1
            else:
                plain.append((x, y))
            continue
        types = {c.get("type") for c in e.get("components", [])}
        if "LevelProperties" in types and "m_PosToGo" in next(
                c for c in e["components"] if c.get("type") == "LevelProperties").get("fields", {}):
            n["lost ability"] += 1
        if "FloatingMovement" in types and "RecolectablePluma" not in types:
            n["floating orbs"] += 1
            for comp in e["components"]:
                for call in comp.get("fields", {}).get("m_Event", []) if comp.get("type") == "OnTriggerEvent" else []:
                    kind = call["target"]["component"][1]
                    n["spikes on request" if kind == "TrapsDissolveEffect" else "gates"] += 1
        if t.endswith("traps/spikes.json"):
            n["spikes"] += 1
        elif any(c.get("type") == "SlowMoTrigger" for c in e.get("components", [])):
            n["hints"] += 1
    n["platforms"] = len(slabs)
    n["kick walls"] = kicks
    n["vertical" if vertical else "one way" if kicks == 0 else "two tiers" if kicks == 1 else "zigzag"] = 1
    # Against her: a slab dissolving towards where she comes from. She runs right on the floor and turns at
    # every kick, so the tier a slab is on tells her direction there.
    for direction, x0, x1, top, first in slabs:
        if first:
            continue  # left to right under her start: it only dissolves once she is off it
        right = _runs_right(top, entities, kicks)
        if (direction == "right_to_left") == right:
            n["against her"] += 1
    tunnel_ceilings = set()
    for x, y in plain:
        floor = [sl for sl in slabs if sl[1] - 0.01 <= x and x + 1 <= sl[2] + 0.01]
        if any(abs(y - (sl[3] + 0.68)) < 0.05 for sl in floor):
            tunnel_ceilings.add(round(y, 2))
        else:
            n["walls to jump"] += 1
    n["tunnels"] = len(tunnel_ceilings)
    return n


def _runs_right(top, entities, kicks):
    """Whether she runs right on a slab whose top is `top`: right below the first kick, then turning each tier."""
    tops = []
    for e in entities:
        t = e.get("template", "")
        if _WALL.search(t) and "climb" in t or _COLUMN.search(t):
            tops.append(e["position"][1])
    tops.sort()
    # Each kick-off wall stands on the tier she reaches it on; every tier above one more turn.
    turns = sum(1 for foot in tops if top > foot + 1.0)
    return turns % 2 == 0


def census(scene_dir=os.path.join("assets", "scenes")):
    """{world: {column: n}} over the catalogue's stages."""
    import scenegen_placeholders as catalogue_source
    _worlds, stages = catalogue_source.catalogue()
    out = {}
    for w, s, _k, _b, _i in stages:
        with open(os.path.join(scene_dir, catalogue_source.stage_scene_name(w, s) + ".scene.json"), encoding="utf-8") as f:
            n = count(json.load(f)["entities"])
        row = out.setdefault(w, dict.fromkeys(COLUMNS, 0))
        for k, v in n.items():
            row[k] += v
    return out


def table(rows):
    lines = ["| world | " + " | ".join(COLUMNS) + " |", "|---|" + "---|" * len(COLUMNS)]
    for w in sorted(rows):
        lines.append(f"| {w} | " + " | ".join(str(rows[w][k]) for k in COLUMNS) + " |")
    total = {k: sum(r[k] for r in rows.values()) for k in COLUMNS}
    lines.append("| all | " + " | ".join(str(total[k]) for k in COLUMNS) + " |")
    return "\n".join(lines)


def with_table(doc_text, rows):
    """The document with its census block replaced (or None when it has no markers)."""
    a, b = doc_text.find(BEGIN), doc_text.find(END)
    if a < 0 or b < a:
        return None
    return doc_text[:a + len(BEGIN)] + "\n" + table(rows) + "\n" + doc_text[b:]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--write", action="store_true", help=f"write the table into {DOC}")
    args = ap.parse_args()
    rows = census()
    if not args.write:
        print(table(rows))
        return 0
    with open(DOC, encoding="utf-8") as f:
        text = with_table(f.read(), rows)
    if text is None:
        print(f"{DOC} has no census markers", file=sys.stderr)
        return 1
    with open(DOC, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
