"""What each world does with its stages: the tutorial's five lessons, the story worlds' introduce / develop /
twist / conclude, the gentle interludes and the three extra worlds."""
from course import Course
from layouts import block, feather_on_flat, feather_over_double, feather_over_gap, finish, linear, speed_for

ALL = dict(jump=True, wall_jump=True, double_jump=True, climb=True, duck=True)


def abilities(double_jump, climb, duck, wall_jump=True):
    return dict(jump=True, wall_jump=wall_jump, double_jump=double_jump, climb=climb, duck=duck)


def zigzag(c, d, rng, speed, climb=0.0, dissolve=None, wall_speed=None, middle_timed=False):
    """Up the screen in a Z: along the floor to a climbable wall, kick off it onto a ledge back to the left, along
    it to a second wall, kick off that one onto a ledge to the right and on to the exit."""
    # The floor: a gap on the left, clear of the ledges above.
    c.jump(round(rng.uniform(1.2, 1.6), 1), 0.0, 8, speed=min(speed, 3.0), label="to the first wall")
    rise1 = round((climb + rng.uniform(2.2, 2.6)) if climb else rng.uniform(2.6, 3.0), 1)
    c.wall_kick(rise1, round(rng.uniform(0.9, 1.2), 1), 5, climb=climb, dissolve=dissolve, speed=wall_speed,
                direction=("left_to_right" if middle_timed else None), feather=True)
    rise2 = round(rng.uniform(2.4, 2.8), 1) if c.top < -0.5 else 2.2
    c.wall_kick(rise2, round(rng.uniform(0.9, 1.1), 1), 3, climb=0.0, dissolve=dissolve, speed=wall_speed)
    finish(c, rng, speed)


# ---- the tutorial ---------------------------------------------------------------------------------------------

def tutorial(stage, s, rng):
    """Five lessons, one move each, every one announced by a hint volume just before the spot."""
    lessons = ["jump", "double_jump", "wall_jump", "climb", "duck"]
    lesson = lessons[s]
    known = {k: (k == "jump" or lessons.index(k) < s) if k in lessons else False for k in ALL}
    taught = dict(known, **{lesson: True})
    stage.abilities = known
    stage.tutorial = True
    c = Course(stage)
    c.first(6)

    def hint(x0, x1):
        name = f"Hint {lesson}"
        stage.slowmo(x0, x1, c.top, c.top + 2.5, taught, taught, name=name)
        stage.hint_powers = {name: (taught, taught)}

    if lesson == "jump":
        hint(c.cur.x1 - 2.6, c.cur.x1 - 0.4)
        c.jump(1.6, 0.0, 5, speed=2.0, label="first gap")
        feather_on_flat(c, 0.0, rng, 2.0)
        finish(c, rng, 2.0)
    elif lesson == "double_jump":
        hint(c.cur.x1 - 2.8, c.cur.x1 - 0.4)
        c.jump(4.0, 0.0, 5, speed=2.0, double=True, label="the wide gap")
        feather_over_double(c)
        finish(c, rng, 2.0)
    elif lesson == "wall_jump":
        c.jump(1.4, 0.0, 7, speed=2.0, label="to the wall")
        hint(c.cur.x1 - 3.6, c.cur.x1 - 1.6)
        c.wall_kick(2.8, 1.0, 4, feather=True)
        c.wall_kick(2.6, 1.0, 3)
        finish(c, rng, 2.0)
    elif lesson == "climb":
        c.jump(1.4, 0.0, 7, speed=2.0, label="to the tall wall")
        hint(c.cur.x1 - 3.6, c.cur.x1 - 1.6)
        c.wall_kick(4.0, 1.0, 4, climb=1.6, wall_height=6, feather=True)
        c.wall_kick(2.4, 1.0, 3)
        finish(c, rng, 2.0)
    else:
        c.jump(1.4, 0.0, 6, speed=2.0, label="to the tunnel")
        hint(c.cur.x0 + 0.2, c.cur.x0 + 2.4)
        c.tunnel(3.0, 2)
        c.jump(3.8, 0.0, 5, speed=2.0, double=True, label="out of the tunnel")
        feather_over_double(c)
        finish(c, rng, 2.0)
    return c


def _feather_double_on_last(c, rng):
    """After the last kick: the feather high over the gap to the exit."""
    feather_over_gap(c, 0.2, rng, 2.0, double=True)


# ---- story worlds, interludes and extras ----------------------------------------------------------------------

PHASES = ("introduce", "develop", "twist", "conclude")


def phase(s, n):
    if s == 0:
        return "introduce"
    if s == n - 1:
        return "conclude"
    return "develop" if s < (n - 1) * 0.55 else "twist"


def story(stage, w, s, n, d, rng, powers):
    c = Course(stage)
    dj, climb, duck = powers
    sp = speed_for(d, rng)
    p = phase(s, n)
    c.s.notes.append(p)
    c.first(5)
    feather = "gap" if dj else "flat"

    def mix(pool, count):
        return [rng.choice(pool) for _ in range(count)]

    if w == 1:      # hills: gaps and platform timing, one jump only
        kinds = {"introduce": ["gap", "gap"], "develop": ["step", "gap", "step"],
                 "twist": ["timed", "gap", "timed"], "conclude": ["step", "timed", "gap", "timed"]}[p]
    elif w == 3:    # hills again: the double jump across wide gaps
        kinds = {"introduce": ["double", "gap"], "develop": ["gap", "double", "step"],
                 "twist": ["double", "timed", "double"], "conclude": ["timed", "double", "step", "double"]}[p]
    elif w in (5, 6):  # mountains: walls, climbing and kicks up the screen
        climb_h = 0.0 if (w == 5 and p == "introduce") else round(rng.uniform(0.8, 1.6), 1)
        timed = p in ("twist", "conclude") or w == 6
        c.s.notes.append(f"{p}: zigzag, climb {climb_h}")
        zigzag(c, d, rng, sp, climb=climb_h, middle_timed=timed and p != "introduce")
        return c, "zigzag"
    elif w in (8, 9):  # forest: ducking and traps
        base = {"introduce": ["tunnel", "gap"], "develop": ["spikes", "tunnel"],
                "twist": ["tunnel", "timed", "spikes"], "conclude": ["spikes", "tunnel", "double"]}[p]
        kinds = base if w == 8 else [rng.choice(["spikes", "tunnel"])] + base[1:] + ["timed"]
    elif w in (11, 13):  # caves: dissolving walls and vertical play
        dissolve = "bottom_to_top" if (p in ("introduce", "develop") and w == 11) else rng.choice(["bottom_to_top", "top_to_bottom"])
        climb_h = 0.0 if p == "introduce" else round(rng.uniform(0.6, 1.2), 1)
        zigzag(c, d, rng, sp, climb=climb_h, dissolve=dissolve, wall_speed=2.0 if w == 11 else 3.0,
               middle_timed=(p in ("twist", "conclude")))
        return c, "zigzag"
    else:
        kinds = mix(["gap", "step"], 3)
    first_kind = kinds[0]
    if feather == "gap":
        feather_over_gap(c, d, rng, sp, double=True)
        linear(c, kinds, d, rng, sp)
    else:
        block(c, first_kind, d, rng, sp)
        feather_on_flat(c, d, rng, sp)
        linear(c, kinds[1:], d, rng, sp)
    return c, kinds


def interlude(stage, w, s, n, d, rng, powers):
    """Short and gentle: slow platforms, long ledges; the first stage of a lesson grants its ability in a hint."""
    dj, climb, duck = powers
    c = Course(stage)
    c.first(6)
    lesson = {2: "double_jump", 4: "climb", 7: "duck"}.get(w)
    if lesson:
        before = dict(stage.abilities, **{lesson: False})
        taught = dict(stage.abilities, **{lesson: True})
        stage.abilities = before if s == 0 else taught
    if w == 2:
        if s == 0:
            _grant(c, stage, taught, c.cur.x1 - 2.8, c.cur.x1 - 0.4)
        c.jump(3.8 if s == 0 else 4.0, 0.0, 5, speed=2.0, double=True, label="lesson of the wind")
        feather_over_double(c)
        finish(c, rng, 2.0)
    elif w == 4:
        c.jump(1.4, 0.0, 7, speed=2.0, label="to the stone")
        if s == 0:
            _grant(c, stage, taught, c.cur.x1 - 3.6, c.cur.x1 - 1.6)
        c.wall_kick(3.8 if s == 0 else 4.0, 1.0, 4, climb=1.4 if s == 0 else 1.6, wall_height=6, feather=True)
        c.wall_kick(2.4, 1.0, 3)
        finish(c, rng, 2.0)
    elif w == 7:
        c.jump(1.4, 0.0, 6, speed=2.0, label="to the snow tunnel")
        if s == 0:
            _grant(c, stage, taught, c.cur.x0 + 0.2, c.cur.x0 + 2.4)
        c.tunnel(3.0, 2 + s)
        feather_over_gap(c, 0.0, rng, 2.0, double=True, least=3)
        finish(c, rng, 2.0)
    elif w == 10:   # roots: the first dissolving walls, slow
        zigzag(c, 0.2, rng, 2.0, climb=0.0 if s == 0 else 0.8, dissolve="bottom_to_top", wall_speed=1.5)
    else:           # the dark: vertical play, gently
        zigzag(c, 0.3, rng, 2.0, climb=1.0, dissolve="top_to_bottom" if s else None, wall_speed=1.5)
    return c


def _grant(c, stage, taught, x0, x1):
    name = "Hint lesson"
    stage.slowmo(x0, x1, c.top, c.top + 2.5, taught, taught, name=name)
    stage.hint_powers = {name: (taught, taught)}


def extra(stage, w, s, d, rng):
    """Extra worlds: easy (hills), middle (mountains) and hard (caves); harder group by group of five."""
    c = Course(stage)
    sp = speed_for(d, rng)
    c.first(5)
    if w == 15 and s % 3 == 2 or w == 16 and s % 2 == 1:
        dissolve = None if w == 15 else rng.choice(["bottom_to_top", "top_to_bottom"])
        zigzag(c, d, rng, sp, climb=round(rng.uniform(0.6, 1.4), 1), dissolve=dissolve,
               wall_speed=3.0, middle_timed=d > 0.6)
        return c
    pools = {14: ["gap", "step", "double", "timed", "gap"],
             15: ["gap", "double", "timed", "spikes", "tunnel", "step"],
             16: ["double", "timed", "spikes", "tunnel", "timed", "double"]}[w]
    kinds = [rng.choice(pools) for _ in range(4)]
    feather_over_gap(c, d, rng, sp, double=True)
    linear(c, kinds, d, rng, sp)
    return c
