"""Which layout each stage slot holds.

The generator draws the layout of every stage from its world and a *design index* (its seed, difficulty and
phase); stage_order.json maps a world's slots to design indices once the bot has measured how hard each layout
plays, so that a world's stages come easiest first. A world without an entry keeps slot = design index.
"""
import json
import os

ORDER_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "stage_order.json")


def load_order(path=ORDER_FILE):
    """{world: [design index of slot 0, of slot 1, ...]}; an absent or broken file is no reordering."""
    try:
        with open(path) as f:
            raw = json.load(f)
    except (OSError, ValueError):
        return {}
    order = {}
    for key, slots in raw.get("worlds", {}).items():
        if isinstance(slots, list) and sorted(slots) == list(range(len(slots))):
            order[int(key)] = slots
    return order


def design_index(w, s, order=None):
    slots = (order if order is not None else load_order()).get(w)
    return slots[s] if slots and s < len(slots) else s


def save_order(order, path=ORDER_FILE):
    doc = {"about": "slot -> design index per world; written by order_by_windows.py",
           "worlds": {str(w): slots for w, slots in sorted(order.items())}}
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
