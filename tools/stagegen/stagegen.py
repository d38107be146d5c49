#!/usr/bin/env python3
"""Writes every stage of the world catalogue as a playable stage scene (assets/scenes/<stage>.scene.json).

Run from the repository root:  python3 tools/stagegen/stagegen.py [--seed N] [--only W[:S]] [--replays DIR]

Each stage is laid out from building blocks by its world's plan (worlds.py) with a random stream seeded by the seed
and the stage's address, so the same seed writes the same files. Every layout is played in the heroine model
(sim.py): the plain route to the exit and the route through the feather must both reach the exit, every input with
a timing window of at least MIN_WINDOW frames; a layout that fails is drawn again (up to ATTEMPTS times), easier
each time. The catalogue and build list stay with tools/scenegen_placeholders.py, which this script only reads.
"""
import argparse
import json
import multiprocessing
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))

import scenegen_placeholders as catalogue_source  # noqa: E402
from planner import play, replay_text, solve  # noqa: E402
from stage_doc import STYLE_OF_BACKGROUND, Stage, camera  # noqa: E402
import worlds  # noqa: E402
from layouts import LayoutError  # noqa: E402
from stage_order import design_index  # noqa: E402
import similarity  # noqa: E402

MIN_WINDOW = {1: 8}   # world 1 is where the bot must find wide windows; the rest keeps 6
DEFAULT_WINDOW = 6
ATTEMPTS = 40
# The extra worlds draw longer (most draws fall to the likeness check, which is cheap) and ease less, so a late
# draw of a hard world stays hard.
EXTRA_ATTEMPTS = 160
EXTRA_EASING = 0.1
SEED = 20240611
# Layouts the model passed but the bot could not finish in the game: the generator skips that many of the
# stage's first attempts ("world:design index" -> attempts to skip).
REROLLS = {"11:3": 40}
# Stages kept as an earlier generator wrote them ("world:slot"): the bot found no feather route in a newer draw, or
# the newer feather route missed the feather when played in the course of the whole game; the older stage's
# solutions play. The generator leaves their files alone.
FROZEN = {"5:0", "5:3", "5:4", "6:5", "8:2", "9:0", "9:4", "11:2", "11:6", "12:1", "13:1", "13:3",
          # Extra stages whose newer draws the bot did not finish in its budget on a busy machine (15:23 with
          # 16:24 and 16:26, whose old stages its newer draw matched; 15:20, whose newer feather route missed the
          # feather in the whole game), and two towers written by an earlier state
          # of the extra worlds' generator that the present one no longer draws.
          "14:17", "15:1", "15:16", "15:20", "15:21", "15:23", "16:1", "16:2", "16:15", "16:24", "16:26", "16:29",
          # Towers of the story and of the extra worlds drawn apart, which came to resemble each other once both
          # were in: each is kept as it was drawn and solved.
          "15:4", "6:2", "11:5", "14:14", "14:29"}
# Worlds whose stages are kept as they are when a pair is too alike (the other stage of the pair is drawn
# again): the tutorial, whose stages teach in order.
KEPT_WORLDS = (0,)
# Draws skipped because they shared most of their layout with another stage, written by the generator itself
# (same keys): a later run starts there and writes the same stages.
DRAWS_FILE = os.path.join(HERE, "draws.json")
# A draw sharing more than this with another stage is drawn again; the pair test fails above similarity's
# TOO_SIMILAR, so the margin keeps small changes of the generator from tipping a pair over.
PICK_LIMIT = 0.5
REDRAW_ROUNDS = 6


def load_draws(path=DRAWS_FILE):
    """({stage: (first attempt, attempt drawn)}, {stages left as they are}); nothing for a missing or broken file."""
    try:
        with open(path) as f:
            raw = json.load(f)
        return ({k: (int(v[0]), int(v[1])) + ((True,) if len(v) > 2 and v[2] else ()) for k, v in raw.get("skip", {}).items()},
                {str(k) for k in raw.get("settled", [])})
    except (OSError, ValueError, AttributeError, TypeError, IndexError):
        return {}, set()


def _address(key):
    return tuple(int(x) for x in key.split(":"))


def save_draws(draws, settled, path=DRAWS_FILE):
    doc = {"about": "world:design index -> [first attempt, attempt drawn(, true when only its plain route was "
                    "checked)] for stages whose earlier draws were too like another stage or could not be finished, "
                    "and the stages left as they are; written by stagegen.py",
           "skip": {k: list(v) for k, v in sorted(draws.items(), key=lambda kv: _address(kv[0]))},
           "settled": sorted(settled, key=_address)}
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def difficulty(w, s, n, kind, story_index, story_total):
    """0 at the first story stage, 1 at the end of the story; extra worlds span their own range."""
    if kind == "DeruzeBox":
        # Easy, middle and hard, each rising evenly over its stages into the next one's range.
        low, high = {14: (0.05, 0.35), 15: (0.35, 0.65), 16: (0.65, 1.0)}[w]
        return low + (high - low) * s / max(1, n - 1)
    if kind == "Tutorial":
        return 0.0
    return story_index / max(1, story_total - 1)


def build(w, s, n, kind, background, d, rng, powers):
    name = catalogue_source.stage_scene_name(w, s)
    style = STYLE_OF_BACKGROUND[background]
    dj, climb, duck = powers
    if kind == "DeruzeBox":
        ab = dict(worlds.ALL)
    else:
        ab = worlds.abilities(dj, climb, duck)
    stage = Stage(name, style, ab)
    stage.tutorial = kind == "Tutorial"
    stage.hint_powers = {}
    camera(stage)
    if w == 0:
        c = worlds.tutorial(stage, s, rng)
    elif kind == "Tutorial":
        c = worlds.interlude(stage, w, s, n, d, rng, powers)
    elif kind == "History":
        c, _ = worlds.story(stage, w, s, n, d, rng, powers)
    else:
        c = worlds.extra(stage, w, s, d, rng)
    return stage, c


def finish_document(stage):
    """The stage entity goes right after the heroine (her Start must run first)."""
    ents = stage.entities
    hero = next(i for i, e in enumerate(ents) if e.get("name") == "Ozla")
    # Built after the layout: move the stage entities (Stage, FallLimit, a lost ability's sphere) just behind her.
    before = len(ents)
    stage.stage_entity()
    tail = ents[before:]
    del ents[before:]
    ents[hero + 1:hero + 1] = tail
    # Ids follow file order; the stage's start-up list points at its own entity.
    remap = {}
    for i, e in enumerate(ents):
        remap[e["id"]] = i + 1
    for e in ents:
        e["id"] = remap[e["id"]]
        for comp in e.get("components", []):
            _rebind(comp.get("fields", {}), remap)
    # The stage GUI (pause, sentences, HUD, stage-end panels) last, so no other entity's id moves.
    ents.append({"id": len(ents) + 1, "name": "StageGUI", "template": "templates/stage_gui.json"})


def _rebind(value, remap):
    if isinstance(value, dict):
        for k, v in value.items():
            if k == "component" and isinstance(v, list) and len(v) == 2 and isinstance(v[0], int):
                v[0] = remap[v[0]]
            elif k == "entity" and isinstance(v, int):
                value[k] = remap[v]
            else:
                _rebind(v, remap)
    elif isinstance(value, list):
        for v in value:
            _rebind(v, remap)


def routes(stage, c, window, plain_only=False):
    main = solve(stage, c.moves, window)
    if not main[0]:
        return None, main[3]
    if plain_only:
        res, run = play(stage, main[1])
        return ((main, None), "ok") if res == "exit" else (None, f"plain route ends in {res}")
    ok, inputs = main[0], main[1]
    res, run = play(stage, inputs)
    if res != "exit":
        return None, f"plain route ends in {res}"
    if run.feather:
        return None, "the plain route takes the feather"
    if c.feather_moves is None:
        return None, "no feather"
    idx, replace, fm = c.feather_moves
    moves = c.moves[:idx] + fm + c.moves[idx + replace:]
    for m in fm + c.moves[idx + replace:]:
        m.at_exit = lambda r: r.feather
    feather = solve(stage, moves, window)
    if not feather[0]:
        return None, "feather route: " + feather[3]
    res, run = play(stage, feather[1])
    if res != "exit" or not run.feather:
        return None, f"feather route ends in {res} (feather {run.feather})"
    return (main, feather), "ok"


def in_game(stage, w, s, found, verify):
    """Writes the candidate and plays both routes' replays in the game; answers (ok, reason)."""
    import copy
    import json
    import subprocess
    import tempfile
    binary, assets, out = verify
    doc = copy.deepcopy(stage)
    finish_document(doc)
    doc.write(out)
    for tag, route, want_feather in (("plain", found[0], False), ("feather", found[1], True)):
        if route is None:
            continue
        with tempfile.TemporaryDirectory() as tmp:
            end = max(f for f, _k in route[1]) + 400
            rp = os.path.join(tmp, "run.replay")
            with open(rp, "w") as f:
                f.write(replay_text(route[1], end))
            proc = subprocess.run([binary, "--headless", "--assets", assets, "--data-dir", tmp, "--stage", str(w), str(s),
                                   "--replay", rp, "--frames", str(end)], capture_output=True, text=True, timeout=120)
            if "error" in proc.stderr:
                return False, f"{tag} route: the game logs an error"
            events = []
            try:
                with open(os.path.join(tmp, "statistics.jsonl")) as f:
                    events = [json.loads(line) for line in f if line.strip()]
            except OSError:
                pass
            ends = [e["parameters"] for e in events if e.get("event") == "Level End"]
            if not ends:
                return False, f"{tag} route does not reach the exit in the game"
            if ends[0].get("TotalLevelDeath", 0) != 0 or bool(ends[0].get("Pluma")) != want_feather:
                return False, f"{tag} route in the game: {ends[0]}"
    return True, "ok"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seed", type=int, default=SEED)
    ap.add_argument("--only", help="W or W:S, or several of them separated by commas")
    ap.add_argument("--replays", help="also write the model's inputs of both routes as replay files here")
    ap.add_argument("--out", default=os.path.join("assets", "scenes"))
    ap.add_argument("--verify", metavar="OZLA", help="also play both routes in the game (headless) and keep only "
                    "layouts whose replays reach the exit without a death; needs --assets")
    ap.add_argument("--assets", help="asset folder for --verify whose scenes/ is the --out folder")
    ap.add_argument("--jobs", type=int, default=5, help="stages drawn at once (the machine may be shared)")
    ap.add_argument("--draws", default=DRAWS_FILE, help="the file of skipped draws to read and update")
    ap.add_argument("--reroll", help="W:S,... stages the bot could not finish: drawn again from their next attempt "
                    "and kept even when alike (with --only, the stages to write)")
    args = ap.parse_args()
    worlds_info, stages = catalogue_source.catalogue()
    story_list = [(w, s) for (w, s, kind, _b, _i) in stages if kind == "History"]
    failures = []
    report = []
    jobs = []
    for (w, s, kind, background, _index) in stages:
        if args.only and not any(_selects(part, w, s) for part in args.only.split(",")):
            continue
        if f"{w}:{s}" in FROZEN:
            continue
        # The slot's layout is drawn as the stage at its design index (see stage_order.json).
        p = design_index(w, s)
        si = story_list.index((w, p)) if (w, p) in story_list else 0
        jobs.append((w, p, kind, background, si, len(story_list), args.seed,
                     (args.verify, args.assets, args.out) if args.verify else None, s))
    # At most five at once: the machine is shared.
    draws, settled = load_draws(args.draws)
    if args.reroll:
        _reroll(args.reroll, jobs, draws, settled)
    jobs = [j + (draws.get(f"{j[0]}:{j[1]}"), None) for j in jobs]
    with multiprocessing.Pool(max(1, min(len(jobs), args.jobs, os.cpu_count() or 1))) as pool:
        results = pool.map(generate, jobs)
        _redraw_copies(pool, jobs, results, draws, settled, args)
    save_draws(draws, settled, args.draws)
    for name, done, last in results:
        if not done:
            failures.append((name, last))
            print(f"{name}: no playable layout ({last})")
            continue
        stage, attempt, d, main_route, feather_route = done
        stage.write(args.out)
        narrow = min(wd for _l, wd in main_route[2] + (feather_route[2] if feather_route else []))
        report.append((stage.name, attempt, d, narrow, "; ".join(n for n in stage.notes if "unchecked" in n)))
        if args.replays:
            os.makedirs(args.replays, exist_ok=True)
            for tag, route in (("plain", main_route), ("feather", feather_route)):
                if route is None:
                    continue
                end = max(f for f, _k in route[1]) + 400
                with open(os.path.join(args.replays, f"{stage.name}.{tag}.replay"), "w") as f:
                    f.write(replay_text(route[1], end))
    for name, attempt, d, narrow, note in report:
        print(f"{name}: attempt {attempt}, difficulty {d:.2f}, narrowest window {narrow} frames {note}")
    print(f"{len(report)} stages written, {len(failures)} without a playable layout")
    return 1 if failures else 0


def _committed_pieces(folder, skip):
    """{name: pieces} of the stage scenes in `folder` outside `skip`."""
    _worlds, stages = catalogue_source.catalogue()
    out = {}
    for w, s, _k, _b, _i in stages:
        name = catalogue_source.stage_scene_name(w, s)
        if name in skip:
            continue
        try:
            out[name] = similarity.load_pieces(name, folder)
        except (OSError, ValueError, KeyError):
            pass
    return out


def _plain(res):
    """(True,) when the drawn stage was kept for its plain route alone."""
    return (True,) if any("unchecked" in n for n in res[1][0].notes) else ()


def _reroll(parts, jobs, draws, settled):
    """Moves each named stage (by slot) past the draw it has now: the next attempt that plays in the model,
    whatever it looks like; it is settled, so the likeness check leaves it as it is."""
    for part in parts.split(","):
        w, slot = (int(x) for x in part.split(":"))
        job = next(j for j in jobs if j[0] == w and j[8] == slot)
        key = f"{w}:{job[1]}"
        now = generate(job + (draws.get(key), None))
        first = draws.get(key, (REROLLS.get(key, 0), 0))[0]
        after = now[1][1] + 1 if now[1] else first
        res = generate(job + ((first, after), None))
        if res[1]:
            draws[key] = (first, res[1][1]) + _plain(res)
            settled.add(key)
            print(f"{res[0]}: drawn again (attempt {res[1][1]})")
        else:
            print(f"{res[0]}: no other draw ({res[2]})")


def _redraw_copies(pool, jobs, results, draws, settled, args):
    """Draws again every stage that shares most of its layout with another (the later of the pair; the tutorial
    keeps its stages), skipping past the draws that were too alike, until no pair is left or the rounds run out.
    A stage with no draw unlike the others keeps its draw and is settled: later runs leave it as it is."""
    for _round in range(REDRAW_ROUNDS + 1):
        mine = {r[0]: similarity.pieces(r[1][0].entities) for r in results if r[1]}
        named = dict(_committed_pieces(args.out, set(mine)), **mine)
        order = {r[0]: i for i, r in enumerate(results)}
        key = {r[0]: f"{jobs[i][0]}:{jobs[i][1]}" for i, r in enumerate(results)}
        again = set()
        for _share, a, b in similarity.pairs(named, PICK_LIMIT):
            ours = [n for n in (a, b) if n in mine and int(key[n].split(":")[0]) not in KEPT_WORLDS
                    and key[n] not in settled]
            if ours:
                again.add(max(ours, key=lambda n: order[n]))
        if not again:
            return
        if _round == REDRAW_ROUNDS:
            print(f"still alike after {REDRAW_ROUNDS} rounds, kept: {', '.join(sorted(again))}")
            settled.update(key[n] for n in again)
            return
        print(f"drawing again, too like another stage: {', '.join(sorted(again))}")
        idx = [order[n] for n in sorted(again)]
        redo = []
        for i in idx:
            j = jobs[i]
            done = results[i][1]
            first = j[9][0] if j[9] else REROLLS.get(f"{j[0]}:{j[1]}", 0)
            others = {n: p for n, p in named.items() if n != results[i][0]}
            redo.append(j[:9] + ((first, done[1] + 1), others))
        for i, job, res in zip(idx, redo, pool.map(generate, redo)):
            if res[1]:
                jobs[i] = job[:10] + (None,)
                results[i] = res
                draws[f"{job[0]}:{job[1]}"] = (job[9][0], res[1][1]) + _plain(res)
            else:
                print(f"{res[0]}: no draw unlike the other stages ({res[2]}); kept")
                settled.add(f"{job[0]}:{job[1]}")


def _selects(part, w, s):
    """Whether "W" or "W:S" names stage s of world w."""
    fields = part.split(":")
    return int(fields[0]) == w and (len(fields) == 1 or int(fields[1]) == s)


def _too_like(stage, others):
    mine = similarity.pieces(stage.entities)
    return any(similarity.share(mine, p) > PICK_LIMIT for p in others.values())


def generate(job):
    """Lays out one stage until a layout plays; answers (name, (stage, attempt, d, routes...) or None, reason)."""
    w, s, kind, background, si, story_total, seed, verify, slot, skip, others = job
    worlds_info, _stages = catalogue_source.catalogue()
    if True:
        n = len(worlds_info[w]["m_ScenesInfo"])
        info = worlds_info[w]["m_ScenesInfo"][s]
        powers = (info["m_DoubleJump"], info["m_Climb"], info["m_Duck"])
        d0 = difficulty(w, s, n, kind, si, story_total)
        window = MIN_WINDOW.get(w, DEFAULT_WINDOW)
        done = None
        last = ""
        # skip: (first attempt, attempt to start at) when earlier draws were too like other stages; the
        # difficulty eases from the first attempt on, so a pinned draw is the same draw again.
        first = REROLLS.get(f"{w}:{s}", 0)
        start = first
        plain_pick = False
        if skip:
            first, start = max(first, skip[0]), max(first, skip[1])
            # A draw kept for its plain route alone: later draws whose both routes play were passed over for
            # looking like other stages, so the search for both routes is not made again.
            plain_pick = len(skip) > 2 and skip[2]
        extra = kind == "DeruzeBox"
        attempts = EXTRA_ATTEMPTS if extra else ATTEMPTS

        def eased(attempt):
            return max(0.0, d0 - min(0.02 * (attempt - first), EXTRA_EASING if extra else 1.0))
        for attempt in range(start, start if plain_pick else first + attempts):
            rng = random.Random(f"{seed}:{w}:{s}:{attempt}")
            d = eased(attempt)
            try:
                stage, c = build(w, s, n, kind, background, d, rng, powers)
            except LayoutError as e:
                last = str(e)
                continue
            stage.name = catalogue_source.stage_scene_name(w, slot)
            if others and _too_like(stage, others):
                last = "too like another stage"
                continue
            found, last = routes(stage, c, window)
            if found and verify:
                ok, last = in_game(stage, w, slot, found, verify)
                found = found if ok else None
            if found:
                done = (stage, c, found, attempt, d)
                break
        if not done:
            # Last resort: a layout whose plain route plays; its feather is left for the bot to judge.
            for attempt in range(start, first + attempts):
                rng = random.Random(f"{seed}:{w}:{s}:{attempt}")
                try:
                    stage, c = build(w, s, n, kind, background, eased(attempt), rng, powers)
                except LayoutError:
                    continue
                stage.name = catalogue_source.stage_scene_name(w, slot)
                if others and _too_like(stage, others):
                    continue
                found, why = routes(stage, c, window, plain_only=True)
                if found and verify:
                    ok, why = in_game(stage, w, slot, found, verify)
                    found = found if ok else None
                if found:
                    stage.notes.append("feather route unchecked: " + last)
                    done = (stage, c, found, attempt, eased(attempt))
                    break
        name = catalogue_source.stage_scene_name(w, slot)
        if not done:
            return name, None, last
        stage, c, (main_route, feather_route), attempt, d = done
        finish_document(stage)
        return name, (stage, attempt, d, main_route, feather_route), "ok"


if __name__ == "__main__":
    sys.exit(main())
