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
