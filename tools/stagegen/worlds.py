"""What each world does with its stages: the tutorial's five lessons, the story worlds' introduce / develop /
twist / conclude, the gentle interludes and the three extra worlds."""
from course import Course
from layouts import (LayoutError, block, feather_on_flat, feather_over_double, feather_over_gap, finish,
                     finish_with_feather, speed_for, two_tiers)

ALL = dict(jump=True, wall_jump=True, double_jump=True, climb=True, duck=True)


def abilities(double_jump, climb, duck, wall_jump=True):
    return dict(jump=True, wall_jump=wall_jump, double_jump=double_jump, climb=climb, duck=duck)


def zigzag(c, d, rng, speed, climb=0.0, dissolve=None, wall_speed=None, middle_timed=False, double=True):
    """Up the screen in a Z: along the floor to a climbable wall at the right edge, kick off it onto a long ledge
    back to the left, along it to a second wall, kick off that one onto the top tier and on to the exit.

    A jump under a ledge would hit its underside (her jump rises 2.6 and she is 1.1 tall, more than a tier), so
    the only gap of the lower tiers lies at the far left, before the ledge above begins; the feather floats high
    over it."""
    floor_to_the_wall(c, d, rng, speed, double)
    rise1 = round((climb + rng.uniform(1.8, 2.1)) if climb else rng.uniform(2.6, 2.9), 1)
    ledge = 8 if rise1 >= 3.9 else 7
    # A kick from a climb starts well below the ledge: she must be over its edge before she reaches it.
    clearance1 = round(rng.uniform(2.0, 2.3) if climb else rng.uniform(0.9, 1.1), 1)
    # The twist: the ledge dissolves behind her almost as fast as she runs, so she must kick the second wall the
    # moment she reaches it.
    c.wall_kick(rise1, clearance1, ledge, climb=climb, dissolve=dissolve, speed=wall_speed,
                ledge_speed=(4.0 if middle_timed else None))
    # The top tier's exit stays inside the view (it is 1.8 tall and the view ends at 5).
    rise2 = round(min(rng.uniform(2.3, 2.6), 2.8 - c.top), 1)
    if rise2 < 2.1:
        raise LayoutError(f"no room above the ledge for the top tier (ledge top {c.top:.1f})")
    top_tier(c, rng, speed, rise2, dissolve=dissolve, wall_speed=wall_speed)


def floor_to_the_wall(c, d, rng, speed, double):
    """The gap under the feather, then the floor on to the right edge of the view, where the first wall stands."""
    feather_over_gap(c, d, rng, min(speed, 3.0), double=double, least=4)
    while c.cur.x1 < 7.6:
        c.run_on(max(2, min(8, int(8.6 - c.cur.x1))), speed=min(speed, 3.0))


def top_tier(c, rng, speed, rise, dissolve=None, wall_speed=None):
    """The last kick, off a wall at the left end of the ledge she runs along, onto the top tier and its exit."""
    clearance = round(rng.uniform(0.9, 1.1), 1)
    landing_x0 = c.cur.x0 + 1 + clearance
    room_for_gap = 5.4 - 1.5 - landing_x0
    if room_for_gap >= 2:
        c.wall_kick(rise, clearance, min(3, int(room_for_gap)), climb=0.0, dissolve=dissolve, speed=wall_speed)
        finish(c, rng, speed)
    else:
        # No room for a last gap: the exit stands on the top tier itself.
        length = max(3, min(8, int(8.8 - landing_x0)))
        c.wall_kick(rise, clearance, length, climb=0.0, dissolve=dissolve, speed=wall_speed)
        if c.cur.x1 - 1.0 < landing_x0 + 2.8:
            raise LayoutError("the top tier is too short for the exit")
        c.exit(1.0)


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
    c.first(5 if lesson in ("double_jump", "duck") else 6)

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
        c.jump(4.0, 0.0, 4, speed=2.0, double=True, label="the wide gap")
        finish_with_feather(c, rng, 2.0)
    elif lesson == "wall_jump":
        floor_to_the_wall(c, 0.0, rng, 2.0, True)
        hint(c.cur.x1 - 3.6, c.cur.x1 - 1.6)
        c.wall_kick(2.8, 1.0, 6)
        top_tier(c, rng, 2.0, 2.4)
    elif lesson == "climb":
        c.jump(1.4, 0.0, 7, speed=2.0, label="to the tall wall")
        hint(c.cur.x1 - 3.6, c.cur.x1 - 1.6)
        c.wall_kick(4.0, 1.0, 4, climb=1.6, wall_height=6, feather=True)
        c.wall_kick(2.4, 1.0, 3)
        finish(c, rng, 2.0)
    else:
        c.jump(1.4, 0.0, 8, speed=2.0, label="to the tunnel")
        hint(c.cur.x0 + 0.2, c.cur.x0 + 2.4)
        c.tunnel(3.0, 2)
        finish_with_feather(c, rng, 2.0)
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
        zigzag(c, d, rng, sp, climb=climb_h, middle_timed=timed and p != "introduce", double=dj)
        return c, "zigzag"
    elif w in (8, 9):  # forest: ducking and traps
        base = {"introduce": ["tunnel", "gap"], "develop": ["spikes", "tunnel"],
                "twist": ["tunnel", "timed", "spikes"], "conclude": ["spikes", "tunnel", "double"]}[p]
        kinds = base if w == 8 else [rng.choice(["spikes", "tunnel"])] + base[1:] + ["timed"]
    elif w in (11, 13):  # caves: dissolving walls and vertical play
        dissolve = "bottom_to_top" if (p in ("introduce", "develop") and w == 11) else rng.choice(["bottom_to_top", "top_to_bottom"])
        climb_h = 0.0 if p == "introduce" else round(rng.uniform(0.6, 1.2), 1)
        zigzag(c, d, rng, sp, climb=climb_h, dissolve=dissolve, wall_speed=2.0 if w == 11 else 3.0,
               middle_timed=(p in ("twist", "conclude")), double=dj)
        return c, "zigzag"
    else:
        kinds = mix(["gap", "step"], 3)
    half = (len(kinds) + 1) // 2
    two_tiers(c, kinds[:half], kinds[half:], d, rng, sp)
    return c, kinds


def interlude(stage, w, s, n, d, rng, powers):
    """Short and gentle: slow platforms, long ledges; the first stage of a lesson grants its ability in a hint."""
    dj, climb, duck = powers
    lesson = {2: "double_jump", 4: "climb", 7: "duck"}.get(w)
    if lesson:
        # Before the heroine is written: her abilities go into her entity.
        before = dict(stage.abilities, **{lesson: False})
        taught = dict(stage.abilities, **{lesson: True})
        stage.abilities = before if s == 0 else taught
    c = Course(stage)
    c.first(5 if w in (2, 7) else 6)
    if w == 2:
        if s == 0:
            _grant(c, stage, taught, c.cur.x1 - 2.8, c.cur.x1 - 0.4)
        c.jump(3.8 if s == 0 else 4.0, 0.0, 4, speed=2.0, double=True, label="lesson of the wind")
        finish_with_feather(c, rng, 2.0)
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
        c.tunnel(3.0 - 0.4 * s, min(3, 2 + s))
        finish_with_feather(c, rng, 2.0)
    elif w == 10:   # roots: the first dissolving walls, slow
        zigzag(c, 0.2, rng, 2.0, climb=0.0 if s == 0 else 0.8, dissolve="bottom_to_top", wall_speed=1.5, double=dj)
    else:           # the dark: vertical play, gently
        zigzag(c, 0.3, rng, 2.0, climb=1.0, dissolve="top_to_bottom" if s else None, wall_speed=1.5, double=dj)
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
    two_tiers(c, kinds[:2], kinds[2:], d, rng, sp)
    return c
