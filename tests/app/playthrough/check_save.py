#!/usr/bin/env python3
"""Reads `ozla --print-save` on stdin and the world catalogue; exits 1 naming what a finished game lacks.

A finished game: every stage of every world passed, every story and extra stage's feather taken, the story and the
whole game recorded as complete, the congratulations shown, every photo unlocked. With --story: the tutorial and
story worlds only, every story feather taken and the story recorded as complete.
"""
import json
import sys


def catalogue(path):
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    for e in scene["entities"]:
        for c in e.get("components", []):
            if c["type"] == "Scenes":
                return c["fields"]["m_InfoScenes"]
    raise SystemExit("no world catalogue in " + path)


def main():
    story_only = "--story" in sys.argv[2:]
    worlds = catalogue(sys.argv[1])
    save = json.load(sys.stdin)
    missing = []
    stored = {w["id"]: w for w in save["m_worlds"]}
    for wid, world in enumerate(worlds):
        if story_only and world["m_WorldType"] == "DeruzeBox":
            continue
        stages = {s["id"]: s for s in stored.get(wid, {}).get("m_stages", [])}
        for sid in range(len(world["m_ScenesInfo"])):
            s = stages.get(sid)
            if not s or not s["passed"]:
                missing.append("stage %d %d not passed" % (wid, sid))
            elif world["m_WorldType"] != "Tutorial" and not s["collectable"]:
                missing.append("stage %d %d without its feather" % (wid, sid))
    flags = ("history_complete",) if story_only else (
        "history_complete", "game_100x100_complete", "congrats_has_showed", "game_100x100_complete_has_showed")
    for flag in flags:
        if not save.get(flag):
            missing.append(flag + " is not set")
    locked = [p.get("id") for p in save.get("m_photos", []) if not p.get("unblock")]
    if story_only:
        pass
    elif not save.get("m_photos"):
        missing.append("no photo recorded")
    elif locked:
        missing.append("photos still locked: %s" % locked)
    if "--photos" in sys.argv and len(save.get("m_photos", [])) < int(sys.argv[sys.argv.index("--photos") + 1]):
        missing.append("only %d photos recorded" % len(save.get("m_photos", [])))
    if missing:
        print("the game is not finished:\n  " + "\n  ".join(missing[:40]) + ("\n  ..." if len(missing) > 40 else ""))
        return 1
    print("finished%s: every stage passed and feather taken, %d photos recorded" % (" (story)" if story_only else "",
                                                                               len(save.get("m_photos", []))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
