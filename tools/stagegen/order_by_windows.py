#!/usr/bin/env python3
"""Puts each world's stages in order of how hard the bot found them: the widest timing window first.

Run from the repository root after the bot has stored solutions for every stage of the worlds to order:
    python3 tools/stagegen/order_by_windows.py [--worlds 1,3,5] [--dry-run]

A stage's difficulty is the tightest window of its exit solution (the route every player takes), then of its
feather solution. The scene files and their solutions move to their new slots together, and stage_order.json
records the permutation so that the generator writes the same order again. Only worlds whose stages share the
same abilities are ordered; the tutorial keeps its order (its stages teach one move after another), and a lesson
interlude keeps its first stage, which grants the move, first.
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))

import scenegen_placeholders as catalogue_source  # noqa: E402
from stage_order import load_order, save_order  # noqa: E402

SCENES = os.path.join("assets", "scenes")
SOLUTIONS = os.path.join(SCENES, "solutions")
TUTORIAL = 0
LESSON_WORLDS = {2, 4, 7}
FIGURES = re.compile(r"^# ozla-bot .*\bwindow=(\d+)", re.M)


def window(scene, goal):
    try:
        with open(os.path.join(SOLUTIONS, f"{scene}.{goal}.replay")) as f:
            m = FIGURES.search(f.read())
    except OSError:
        return None
    return int(m.group(1)) if m else None


def orderable(worlds_info, w):
    infos = worlds_info[w]["m_ScenesInfo"]
    flags = {(i["m_DoubleJump"], i["m_Climb"], i["m_Duck"]) for i in infos}
    return w != TUTORIAL and len(flags) == 1 and len(infos) > (2 if w in LESSON_WORLDS else 1)


def files_of(scene):
    out = [os.path.join(SCENES, f"{scene}.scene.json")]
    out += [os.path.join(SOLUTIONS, f"{scene}.{g}.replay") for g in ("exit", "feather")]
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--worlds", help="comma-separated worlds (default: every world that may be ordered)")
    ap.add_argument("--dry-run", action="store_true")
    args = ap.parse_args()
    worlds_info, _stages = catalogue_source.catalogue()
    wanted = [int(w) for w in args.worlds.split(",")] if args.worlds else range(len(worlds_info))
    order = load_order()
    changed = False
    for w in wanted:
        if not orderable(worlds_info, w):
            continue
        n = len(worlds_info[w]["m_ScenesInfo"])
        names = [catalogue_source.stage_scene_name(w, s) for s in range(n)]
        figures = [(window(x, "exit"), window(x, "feather")) for x in names]
        if any(e is None or f is None for e, f in figures):
            print(f"world {w}: not every stage has both solutions; left as it is")
            continue
        # Stable: equal stages keep their order. A lesson's first stage stays first.
        fixed = [0] if w in LESSON_WORLDS else []
        ranked = fixed + sorted((s for s in range(n) if s not in fixed), key=lambda s: (-figures[s][0], -figures[s][1], s))
        if ranked == list(range(n)):
            print(f"world {w}: already in order")
            continue
        current = order.get(w, list(range(n)))
        order[w] = [current[s] for s in ranked]
        print(f"world {w}: slot <- old slot {ranked} (exit windows {[figures[s][0] for s in ranked]})")
        changed = True
        if args.dry_run:
            continue
        # Two steps through temporary names, so no file overwrites one that still has to move.
        for s in range(n):
            for path in files_of(names[s]):
                if os.path.exists(path):
                    os.replace(path, path + ".moving")
        for new_slot, old_slot in enumerate(ranked):
            for src, dst in zip(files_of(names[old_slot]), files_of(names[new_slot])):
                if os.path.exists(src + ".moving"):
                    os.replace(src + ".moving", dst)
    if changed and not args.dry_run:
        save_order(order)
    return 0


if __name__ == "__main__":
    sys.exit(main())
