#!/usr/bin/env python3
"""Writes the game's screen scenes and the UI templates they are made of.

Run from the repository root: python3 tools/screengen/screengen.py [--centres [SCREEN]]
Output (committed): assets/templates/ui/*.json and every screen module's files (tools/screengen/screens/*.py, one
module per screen, each with build() -> {path: Scene or document}). `docs/screens.md` lists every button with its
centre (pixels of a 1920 x 1080 screen, y up from the bottom, as replays and `--dump-ui` have them), and `--centres`
prints those tables from the same layouts (all screens, or the one whose file name starts with SCREEN).

Texts are localization keys; the generator looks each key up in the English table to find its group and item
(the first fill goes by position) and writes the English text as the label's text before localization.
"""
import importlib
import os
import pkgutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import kit  # noqa: E402
import screens  # noqa: E402


def screen_outputs():
    out = {}
    for info in sorted(pkgutil.iter_modules(screens.__path__), key=lambda m: m.name):
        module = importlib.import_module("screens." + info.name)
        out.update(module.build())
    return out


def main():
    for name, doc in kit.templates().items():
        kit.write(os.path.join(kit.TEMPLATES, name), doc)
    outputs = screen_outputs()
    if "--centres" in sys.argv:
        rest = sys.argv[sys.argv.index("--centres") + 1:]
        for path, doc in outputs.items():
            screen = os.path.basename(path).split(".")[0]
            if isinstance(doc, kit.Scene) and (not rest or screen.startswith(rest[0])):
                print("## " + screen + "\n\n" + kit.centres_markdown(doc, screen) + "\n")
        return
    for path, doc in outputs.items():
        kit.write(path, doc.doc() if isinstance(doc, kit.Scene) else doc)


if __name__ == "__main__":
    main()
