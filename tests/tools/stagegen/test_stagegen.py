"""Checks of the stage generator and of the stage scenes it wrote."""
import json
import os
import random
import sys
import unittest

ROOT = os.environ.get("OZLA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..")))
sys.path.insert(0, os.path.join(ROOT, "tools", "stagegen"))
sys.path.insert(0, os.path.join(ROOT, "tools"))
os.chdir(ROOT)

import scenegen_placeholders as catalogue_source  # noqa: E402
import stagegen  # noqa: E402
from sim import Run  # noqa: E402
from stage_doc import LIT_STYLES, STYLE_OF_BACKGROUND, Stage  # noqa: E402
import census  # noqa: E402
import similarity  # noqa: E402

SCENES = os.path.join(ROOT, "assets", "scenes")


def load(name):
    with open(os.path.join(SCENES, name + ".scene.json"), encoding="utf-8") as f:
        return json.load(f)["entities"]


class ShippedStages(unittest.TestCase):
    def test_every_generated_stage_has_what_a_stage_needs(self):
        _worlds, stages = catalogue_source.catalogue()
        placeholders = []
        stale = set()
        for w, s, kind, background, _index in stages:
            name = catalogue_source.stage_scene_name(w, s)
            with self.subTest(stage=name):
                ents = load(name)
                names = [e.get("name") for e in ents]
                if "placeholder" in names:
                    placeholders.append(name)  # not generated yet: reported below, not checked
                    continue
                self.assertLess(names.index("Ozla"), names.index("Stage"), "the heroine comes before the stage")
                self.assertEqual(names.count("Exit"), 1)
                self.assertEqual(names.count("Feather"), 1)
                self.assertEqual(sum(1 for e in ents if e.get("tag") == "FallLimit"), 1)
                style = STYLE_OF_BACKGROUND[background]
                for e in ents:
                    t = e.get("template", "")
                    if "/platforms/" in t or "/walls/" in t or t.endswith("/heroine.json"):
                        # Lit in the lit worlds only, where the background carries the lights.
                        lit = [c for c in e.get("components", []) if c["type"] == "LightSettings2D"]
                        self.assertEqual(len(lit), 1 if style in LIT_STYLES else 0, e["name"])
                        if lit:
                            # The caves' sprites keep an ambient floor under their dark shadow colour.
                            floor = {"Ambient": LIT_STYLES[style]} if LIT_STYLES[style] else {}
                            self.assertEqual(lit[0]["fields"], {"CastShadows": False, "RecieveShadows": True, **floor})
                    if "/platforms/" in t or "/walls/" in t:
                        self.assertTrue(os.path.exists(os.path.join(ROOT, "assets", t)), t)
                        if "overrides" not in e:
                            stale.add(name)  # written by an earlier generator without world styles: reported below
                            continue
                        sprites = [o["fields"]["m_Sprite"]["sprite"] for o in e["overrides"] if o["component"] == "SpriteRenderer"]
                        self.assertTrue(sprites and all(f"level_{style}.json#" in sp for sp in sprites), (e["name"], sprites))
                feather = next(e for e in ents if e.get("name") == "Feather")
                self.assertEqual(feather["components"][3]["fields"]["m_Tutorial"], kind == "Tutorial")
                ids = {e["id"] for e in ents}
                self.assertEqual(sorted(ids), list(range(1, len(ents) + 1)))
        if placeholders:
            print(f"{len(placeholders)} stages are still placeholders: {', '.join(placeholders)}")
        if stale:
            print(f"{len(stale)} stages lack their world's sprites: {', '.join(sorted(stale))}")

    def test_tutorial_hints_grant_the_lesson(self):
        lessons = ["m_Jump", "m_DoubleJump", "m_WallJump", "m_Climb", "m_Duck"]
        for s, lesson in enumerate(lessons):
            with self.subTest(stage=s):
                ents = load(f"Tutorial1_{s + 1}")
                if any(e.get("name") == "placeholder" for e in ents):
                    continue  # not generated yet (reported by the stage check)
                hero = next(e for e in ents if e.get("name") == "Ozla")
                start = hero["overrides"][0]["fields"]["m_PlayerHabilities"]
                hint = next(e for e in ents if any(c["type"] == "SlowMoTrigger" for c in e.get("components", [])))
                fields = hint["components"][1]["fields"]
                self.assertTrue(fields["m_EnterPowers"][lesson] and fields["m_ExitPowers"][lesson])
                if lesson != "m_Jump":
                    self.assertFalse(start[lesson], "the lesson's move is not known before its hint")

    def test_lesson_interludes_know_their_move_after_the_first_stage(self):
        worlds, _stages = catalogue_source.catalogue()
        for w, lesson in ((2, "m_DoubleJump"), (4, "m_Climb"), (7, "m_Duck")):
            for s in range(len(worlds[w]["m_ScenesInfo"])):
                with self.subTest(world=w, stage=s):
                    ents = load(catalogue_source.stage_scene_name(w, s))
                    hero = next(e for e in ents if e.get("name") == "Ozla")
                    known = hero["overrides"][0]["fields"]["m_PlayerHabilities"][lesson]
                    hinted = any(c["type"] == "SlowMoTrigger" for e in ents for c in e.get("components", []))
                    # The first stage grants the move in a hint; the later ones start with it.
                    self.assertEqual((known, hinted), (s > 0, s == 0))


# Pairs of stages still allowed to share most of their layout: some story and lesson stages still match each other. The list only shrinks: a pair must leave it once
# it is no longer alike, and a new near copy is never added to it.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "still_alike.json"), encoding="utf-8") as _f:
    STILL_ALIKE = {tuple(p) for p in json.load(_f)["pairs"]}


def stage_names():
    _worlds, stages = catalogue_source.catalogue()
    return [catalogue_source.stage_scene_name(w, s) for w, s, _k, _b, _i in stages]


class Likeness(unittest.TestCase):
    """No two stages share most of their layout: the same kind of piece at about the same place."""

    def piece(self, template, x, y, name="Platform"):
        return {"name": name, "template": template, "position": [x, y, 0]}

    def test_the_share_counts_same_kind_pieces_near_each_other_once(self):
        slab = "templates/platforms/platform_left_to_right_4.json"
        column = "templates/platforms/platform_top_to_bottom_4.json"
        wall = "templates/walls/wall_climb_4.json"
        base = [self.piece(slab, 0, -4), self.piece(slab, 5, -2), self.piece(wall, 7, -2, "Wall 1")]
        cases = [
            ("itself", base, 1.0),
            ("nudged by a fifth", [self.piece(slab, 0.2, -4.2), self.piece(slab, 5.2, -2), self.piece(wall, 6.8, -2)], 1.0),
            ("moved a unit", [self.piece(slab, 1.0, -4), self.piece(slab, 6.0, -2), self.piece(wall, 8, -2)], 0.0),
            ("a column where the wall was", [self.piece(slab, 0, -4), self.piece(slab, 5, -2), self.piece(column, 7, -2)], 2 / 3),
            # Two pieces of one stage near one piece of the other pair only once.
            ("two slabs over one", [self.piece(slab, 0, -4), self.piece(slab, 0.3, -4)], 2 * 1 / 5),
            # The first platform is in every stage and does not count.
            ("only the first platform", [self.piece(slab, 0, -4, "First platform")], 0.0),
        ]
        mine = similarity.pieces(base)
        for what, other, want in cases:
            with self.subTest(what):
                self.assertAlmostEqual(similarity.share(mine, similarity.pieces(other)), want, places=3)

    def test_the_copies_once_shipped_would_fail(self):
        # Two-tier stages one drawn from the other with every piece nudged, and a different one.
        slab = "templates/platforms/platform_left_to_right_{}.json"
        back = "templates/platforms/platform_right_to_left_{}.json"
        one = [self.piece(slab.format(5), -4.1, -4.0), self.piece(slab.format(7), 0.9, -4.0),
               self.piece("templates/walls/wall_climb_6.json", 6.9, -3.5, "Wall 1"),
               self.piece(back.format(3), 1.7, 0.3), self.piece(back.format(5), -3.3, 0.3),
               self.piece(back.format(6), -10.8, 0.3), {"name": "Exit", "position": [-7.8, 0.8, 0]}]
        two = [dict(e, position=[e["position"][0] + 0.3, e["position"][1] - 0.2, 0]) for e in one]
        three = [dict(e, position=[e["position"][0] * 0.5 - 1.0, e["position"][1] + 1.0, 0]) for e in one]
        found = similarity.pairs({"A": similarity.pieces(one), "B": similarity.pieces(two), "C": similarity.pieces(three)})
        self.assertEqual([(a, b) for _s, a, b in found], [("A", "B")])

    def test_no_two_shipped_stages_share_most_of_their_layout(self):
        named = {n: similarity.load_pieces(n, SCENES) for n in stage_names()}
        alike = [(a, b, round(s, 2)) for s, a, b in similarity.pairs(named) if (a, b) not in STILL_ALIKE]
        self.assertEqual(alike, [], "near copies (share of pieces in the same place)")
        # An allowed pair that no longer is alike leaves the list.
        gone = sorted(p for p in STILL_ALIKE if similarity.share(named[p[0]], named[p[1]]) <= similarity.TOO_SIMILAR)
        self.assertEqual(gone, [], "no longer alike: take them off still_alike.json")


class BlockCensus(unittest.TestCase):
    def test_pieces_are_read_back_as_blocks(self):
        def ent(template, x, y, name="Piece"):
            return {"name": name, "template": f"templates/{template}.json", "position": [x, y, 0]}
        stage = [ent("platforms/platform_left_to_right_6", -10.8, -4.0, "First platform"),
                 ent("platforms/platform_left_to_right_8", -3.0, -4.0),
                 ent("walls/wall_plain_1", 1.0, -3.5),                # standing on the floor: jumped
                 ent("walls/wall_plain_3", 3.0, -2.82), ent("walls/wall_plain_3", 4.0, -2.82),  # one tunnel
                 ent("walls/wall_climb_6", 4.0, -3.5),
                 ent("platforms/platform_left_to_right_4", -1.0, 0.3),  # upper tier, she runs left: against her
                 ent("platforms/platform_right_to_left_3", -6.0, 0.3),
                 ent("platforms/platform_top_to_bottom_4", -8.0, -3.5),
                 ent("traps/spikes", 0.0, -3.5)]
        stage += [{"name": "Orb 1", "position": [0, -1, 0], "components": [
                      {"type": "FloatingMovement"},
                      {"type": "OnTriggerEvent", "fields": {"m_Event": [
                          {"target": {"component": [10, "TrapsDissolveEffect"]}, "op": "TriggerEffect"},
                          {"target": {"component": [12, "CinematicDissolveEffect"]}, "op": "TriggerEffect"}]}}]},
                  {"name": "Feather", "position": [0, 0, 0], "components": [{"type": "FloatingMovement"},
                                                                            {"type": "RecolectablePluma"}]},
                  {"name": "Stage", "components": [{"type": "LevelProperties", "fields": {"m_PosToGo": {"entity": 1}}}]}]
        n = census.count(stage)
        want = {"two tiers": 0, "zigzag": 1, "platforms": 4, "against her": 1, "kick walls": 2, "walls to jump": 1,
                "tunnels": 1, "spikes": 1, "sinking pillars": 1, "rising pillars": 0, "floating orbs": 1,
                "spikes on request": 1, "gates": 1, "lost ability": 1}
        self.assertEqual({k: n[k] for k in want}, want)

    def test_the_table_in_the_level_design_notes_is_current(self):
        with open(os.path.join(ROOT, census.DOC), encoding="utf-8") as f:
            text = f.read()
        fresh = census.with_table(text, census.census(SCENES))
        self.assertIsNotNone(fresh, "the notes lost their census markers")
        self.assertEqual(text, fresh, "run python3 tools/stagegen/census.py --write")


class Reproduction(unittest.TestCase):
    def test_the_generator_writes_the_shipped_stages_again(self):
        # One stage of each kind of world: the seed, the order file and the skipped draws make each one again.
        import filecmp
        import shutil
        import subprocess
        import tempfile
        picks = ["0:2", "1:1", "2:0", "3:3", "4:1", "5:1", "6:0", "8:5", "9:2", "11:1", "12:0", "13:4", "14:7",
                 "15:5", "16:11"]
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "scenes")
            shutil.copytree(SCENES, out, ignore=shutil.ignore_patterns("solutions"))
            draws = os.path.join(tmp, "draws.json")
            if os.path.exists(stagegen.DRAWS_FILE):
                shutil.copy(stagegen.DRAWS_FILE, draws)
            names = []
            for pick in picks:
                w, s = (int(x) for x in pick.split(":"))
                names.append(catalogue_source.stage_scene_name(w, s) + ".scene.json")
                os.remove(os.path.join(out, names[-1]))  # written again, or missing below
            proc = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "stagegen", "stagegen.py"), "--only",
                                   ",".join(picks), "--out", out, "--draws", draws, "--jobs", "4"],
                                  capture_output=True, text=True, cwd=ROOT, timeout=900)
            self.assertEqual(proc.returncode, 0, proc.stdout[-2000:] + proc.stderr[-2000:])
            self.assertNotIn("drawing again", proc.stdout)
            for name in names:
                with self.subTest(stage=name):
                    self.assertTrue(filecmp.cmp(os.path.join(out, name), os.path.join(SCENES, name), shallow=False))


class Generator(unittest.TestCase):
    def build(self, w, s, seed):
        worlds, stages = catalogue_source.catalogue()
        _w, _s, kind, background, _i = next(x for x in stages if x[0] == w and x[1] == s)
        info = worlds[w]["m_ScenesInfo"][s]
        rng = random.Random(f"{seed}:{w}:{s}:0")
        stage, course = stagegen.build(w, s, len(worlds[w]["m_ScenesInfo"]), kind, background, 0.3, rng,
                                       (info["m_DoubleJump"], info["m_Climb"], info["m_Duck"]))
        stagegen.finish_document(stage)
        return json.dumps(stage.document(), sort_keys=True)

    def test_a_seed_gives_the_same_stage(self):
        for w, s in ((1, 2), (5, 1), (8, 3), (16, 7)):
            with self.subTest(stage=(w, s)):
                self.assertEqual(self.build(w, s, 7), self.build(w, s, 7))
                self.assertNotEqual(self.build(w, s, 7), self.build(w, s, 8))


class ExtraDifficulty(unittest.TestCase):
    def test_the_extra_worlds_rise_from_easy_to_hard(self):
        # Each world rises over its stages into the next one's range; a draw taken again eases only a little.
        curve = [stagegen.difficulty(w, s, 30, "DeruzeBox", 0, 0) for w in (14, 15, 16) for s in range(30)]
        self.assertEqual(curve, sorted(curve))
        for w, first, last in ((14, 0.05, 0.35), (15, 0.35, 0.65), (16, 0.65, 1.0)):
            with self.subTest(world=w):
                self.assertAlmostEqual(stagegen.difficulty(w, 0, 30, "DeruzeBox", 0, 0), first)
                self.assertAlmostEqual(stagegen.difficulty(w, 29, 30, "DeruzeBox", 0, 0), last)
        self.assertLessEqual(stagegen.EXTRA_EASING, 0.1)

    def test_every_extra_stage_has_every_ability_and_a_trial_of_pieces(self):
        import extra_worlds
        for w in (14, 15, 16):
            for s in range(30):
                name = catalogue_source.stage_scene_name(w, s)
                with self.subTest(stage=name):
                    ents = load(name)
                    hero = next(e for e in ents if e.get("name") == "Ozla")
                    self.assertTrue(all(hero["overrides"][0]["fields"]["m_PlayerHabilities"].values()))
                    self.assertGreaterEqual(len(similarity.pieces(ents)), extra_worlds.LEAST_PIECES)


class StageOrder(unittest.TestCase):
    def test_only_a_whole_permutation_reorders_a_world(self):
        import tempfile
        from stage_order import design_index, load_order
        cases = [("missing", None, 2), ("not JSON", "{", 2), ("not a permutation", '{"worlds": {"5": [0, 0, 1]}}', 2),
                 ("too short for the slot", '{"worlds": {"5": [1, 0]}}', 2), ("a permutation", '{"worlds": {"5": [2, 0, 1]}}', 1)]
        for what, text, want in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as tmp:
                path = os.path.join(tmp, "order.json")
                if text is not None:
                    with open(path, "w") as f:
                        f.write(text)
                self.assertEqual(design_index(5, 2, load_order(path)), want)


class Model(unittest.TestCase):
    """The heroine model keeps her tuning: a flat ground jump and the limits the layouts rely on."""

    def flat(self, gap):
        st = Stage("T", "hills", dict(jump=True, wall_jump=True, double_jump=True, climb=True, duck=True))
        st.platform("left_to_right", 8, -10.8, -3.5, name="A")
        st.platform("left_to_right", 8, -2.8 + gap, -3.5, name="B")
        st.heroine(-7.6, -3.5)
        return st

    def test_jump_height_and_gap_limits(self):
        st = self.flat(20)
        r = Run(st, [(90, "tap"), (100, "tap")])
        top = -10.0
        while r.frame < 160:
            r.step()
            r.frame_input()
            top = max(top, r.h.y)
            r.frame += 1
        self.assertAlmostEqual(top + 3.5, 2.6, delta=0.1)
        for gap, double, lands in ((2.9, False, True), (4.2, False, False), (5.3, True, True)):
            with self.subTest(gap=gap, double=double):
                st = self.flat(gap)
                # Take off 0.3 units before the edge; the double jump at the top of the first.
                take = 90 + int((-2.8 - 0.3 - -7.6) / 0.075)
                inputs = [(90, "tap"), (take, "tap")] + ([(take + 25, "tap")] if double else [])
                r = Run(st, inputs, max_frames=600)
                res = r.play(until=lambda run: run.h.grounded and run.h.x > -2.8 + gap)
                self.assertEqual(res == "cond", lands, res)


class Orbs(unittest.TestCase):
    """An orb's one-shot event dissolves what it names: with the jump into it she gets by, without it the spikes
    kill her or the gate stops her; the scene's event names what the model dissolves."""

    def course(self, kind):
        from course import Course
        st = Stage("T", "forest", dict(jump=True, wall_jump=True, double_jump=False, climb=True, duck=True))
        c = Course(st)
        c.first(5)
        c.jump(1.4, 0.0, 8, speed=3.0)
        (c.ward if kind == "ward" else c.gate)(3.0)
        c.run_on(8)
        return st, c

    def test_the_orb_clears_the_way_only_when_touched(self):
        from planner import solve
        # Stopped at the gate, she stands until the floor under her has dissolved.
        for kind, untouched in (("ward", "trap"), ("gate", "fell")):
            with self.subTest(kind):
                st, c = self.course(kind)
                ok, inputs, _w, why = solve(st, c.moves, 6)
                self.assertTrue(ok, why)
                passed = lambda r: r.h.grounded and r.h.x > c.cur.x0 + 1.0
                self.assertEqual(Run(st, inputs, max_frames=900).play(until=passed), "cond")
                # The same run without the jump into the orb.
                self.assertEqual(Run(st, inputs[:-1], max_frames=900).play(until=passed), untouched)
                stagegen.finish_document(st)
                ents = st.document()["entities"]
                orb = next(e for e in ents if e["name"].startswith("Orb"))
                event = next(cmp for cmp in orb["components"] if cmp["type"] == "OnTriggerEvent")["fields"]
                self.assertTrue(event["m_DestroyAtEnd"])
                for call in event["m_Event"]:
                    target, component = call["target"]["component"]
                    self.assertEqual(call["op"], "TriggerEffect")
                    self.assertIn(component, [cmp.get("type") for cmp in ents[target - 1].get("components", [])] +
                                  (["TrapsDissolveEffect"] if ents[target - 1].get("template", "").endswith("spikes.json") else []))

    def test_shipped_lost_ability_stages_take_it_away_and_send_its_sphere(self):
        import worlds
        _worlds, stages = catalogue_source.catalogue()
        names = {catalogue_source.stage_scene_name(w, s): ability for (w, s), ability in worlds.LOST.items()
                 if f"{w}:{s}" not in stagegen.FROZEN}
        self.assertTrue(names)
        for name, ability in names.items():
            with self.subTest(stage=name):
                ents = load(name)
                hero = next(e for e in ents if e["name"] == "Ozla")
                powers = hero["overrides"][0]["fields"]["m_PlayerHabilities"]
                key = {"double_jump": "m_DoubleJump", "climb": "m_Climb", "duck": "m_Duck"}[ability]
                self.assertFalse(powers[key])
                props = next(e for e in ents if e["name"] == "Stage")["components"][0]["fields"]
                from stage_doc import LOST_ABILITIES
                self.assertEqual(props["m_LostPowerIndex"], LOST_ABILITIES.index(ability))
                self.assertEqual(ents[props["m_PosToGo"]["entity"] - 1]["name"], "Lost ability point")
                ops = [call["op"] for call in props["m_InitEvent"]]
                self.assertEqual(ops, ["StartTheme", "InstantiatePrefab"])
                spawner = ents[props["m_InitEvent"][1]["target"]["component"][0] - 1]
                sphere = spawner["components"][0]["fields"]["m_PrefabList"][0]
                self.assertTrue(os.path.exists(os.path.join(ROOT, "assets", sphere)), sphere)


class DropShade(unittest.TestCase):
    def test_every_stage_shades_its_drop_without_touching_play(self):
        _worlds, stages = catalogue_source.catalogue()
        for w, s, _kind, _background, _index in stages:
            name = catalogue_source.stage_scene_name(w, s)
            with self.subTest(stage=name):
                ents = load(name)
                shades = [e for e in ents if e.get("name") == "Pit shade"]
                self.assertEqual(len(shades), 1)
                shade = shades[0]
                # Drawn only: nothing a contact, a tag or a layer could make the game see.
                self.assertEqual([c["type"] for c in shade["components"]], ["SpriteRenderer"])
                self.assertFalse({"tag", "layer", "parent"} & set(shade))
                # Under every piece of the stage, across the whole view.
                half = shade["scale"][0] * 0.16 / 2
                xs = [e["position"][0] for e in ents if "/platforms/" in e.get("template", "") or "/walls/" in e.get("template", "")]
                self.assertLessEqual(shade["position"][0] - half, min(xs + [-8.9]))
                self.assertGreaterEqual(shade["position"][0] + half, max(xs + [8.9]))


if __name__ == "__main__":
    unittest.main()
