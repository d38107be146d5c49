"""How much of its layout one stage shares with another: the same kind of piece at about the same place.

A stage is reduced to its pieces (platforms, columns, walls, spikes and props), each a kind and the centre of its
box. Two stages' pieces are paired greedily, nearest first, one to one, kind with kind, when their centres lie
within NEAR units of each other on both axes; the share is the number of pairs over the piece count of the smaller
stage. The heroine's first platform and the exit are the same in every stage and are left out.

Run from the repository root:  python3 tools/stagegen/similarity.py [--top N]   (the most similar pairs)
"""
import json
import os
import re

NEAR = 0.75          # centres this close on both axes are "about the same place"
TOO_SIMILAR = 0.6    # a pair sharing more than this of the smaller stage's pieces is a near copy
SCENES = os.path.join("assets", "scenes")

_PLATFORM = re.compile(r"templates/platforms/platform_(\w+?)_(\d)\.json$")
_WALL = re.compile(r"templates/walls/wall_(climb|plain)_(\d)\.json$")
_PROP = re.compile(r"templates/props/(\w+)\.json$")


def pieces(entities):
    """[(kind, cx, cy)] of a stage scene's entities."""
    out = []
    for e in entities:
        t = e.get("template", "")
        pos = e.get("position") or [0, 0, 0]
        x, y = pos[0], pos[1]
        if e.get("name") == "First platform":
            continue
        m = _PLATFORM.search(t)
        if m:
            n = int(m.group(2))
            if m.group(1) in ("left_to_right", "right_to_left"):
                out.append(("platform", x + n / 2, y + 0.25))
            else:
                out.append(("column", x + 0.5, y + n / 2))
            continue
        m = _WALL.search(t)
        if m:
            out.append((f"wall_{m.group(1)}", x + 0.5, y + int(m.group(2)) / 2))
            continue
        if t.endswith("traps/spikes.json"):
            out.append(("spikes", x, y))
            continue
        if e.get("name") in ("Exit", "Feather"):
            out.append((e["name"].lower(), x, y))
            continue
        m = _PROP.search(t)
        if m:
            out.append(("prop_" + m.group(1), x, y))
    return out


def shared(a, b, near=NEAR):
    """The number of one-to-one pairs of same-kind pieces of `a` and `b` within `near` on both axes."""
    candidates = []
    for i, (ka, xa, ya) in enumerate(a):
        for j, (kb, xb, yb) in enumerate(b):
            if ka == kb and abs(xa - xb) <= near and abs(ya - yb) <= near:
                candidates.append((abs(xa - xb) + abs(ya - yb), i, j))
    candidates.sort()
    used_a, used_b = set(), set()
    for _d, i, j in candidates:
        if i not in used_a and j not in used_b:
            used_a.add(i)
            used_b.add(j)
    return len(used_a)


def share(a, b, near=NEAR):
    """The pieces both stages have, over their mean piece count (0 when either has none)."""
    total = len(a) + len(b)
    return 2.0 * shared(a, b, near) / total if min(len(a), len(b)) else 0.0


def load_pieces(name, folder=SCENES):
    with open(os.path.join(folder, name + ".scene.json"), encoding="utf-8") as f:
        return pieces(json.load(f)["entities"])


def pairs(named, threshold=TOO_SIMILAR):
    """[(share, name a, name b)] of every pair of {name: pieces} above `threshold`, most similar first."""
    names = sorted(named)
    out = []
    for i, na in enumerate(names):
        for nb in names[i + 1:]:
            s = share(named[na], named[nb])
            if s > threshold:
                out.append((s, na, nb))
    out.sort(reverse=True)
    return out


def main():
    import argparse
    import sys
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    import scenegen_placeholders as catalogue_source
    ap = argparse.ArgumentParser()
    ap.add_argument("--top", type=int, default=30)
    ap.add_argument("--threshold", type=float, default=0.0)
    args = ap.parse_args()
    _worlds, stages = catalogue_source.catalogue()
    named = {}
    for w, s, _k, _b, _i in stages:
        name = catalogue_source.stage_scene_name(w, s)
        named[name] = load_pieces(name)
    for s, a, b in pairs(named, args.threshold)[:args.top]:
        print(f"{s:.2f}  {a}  {b}  ({len(named[a])}/{len(named[b])} pieces)")


if __name__ == "__main__":
    main()
