"""What each world does with its stages: the tutorial's five lessons, the story worlds' introduce / develop /
twist / conclude, the gentle interludes and the three extra worlds."""
from course import Course
from layouts import (LayoutError, block, feather_on_flat, feather_over_double, feather_over_gap, finish,
                     finish_with_feather, linear, more_of, off_timed, speed_for, two_tiers)

ALL = dict(jump=True, wall_jump=True, double_jump=True, climb=True, duck=True)


def abilities(double_jump, climb, duck, wall_jump=True):
    return dict(jump=True, wall_jump=wall_jump, double_jump=double_jump, climb=climb, duck=duck)


def zigzag(c, d, rng, speed, climb=0.0, dissolve=None, wall_speed=None, middle_timed=False, double=True,
           wall_x=7.6, ledge=None, before_wall=None, extra=0.0):
    """Up the screen in a Z: along the floor to a climbable wall at the right edge, kick off it onto a long ledge
    back to the left, along it to a second wall, kick off that one onto the top tier and on to the exit.

    A jump under a ledge would hit its underside (her jump rises 2.6 and she is 1.1 tall, more than a tier), so
    the only gap of the lower tiers lies at the far left, before the ledge above begins; the feather floats high
    over it."""
    floor_to_the_wall(c, d, rng, speed, double, wall_x, extra)
    if before_wall:
        before_wall()
    rise1 = round((climb + rng.uniform(1.8, 2.1)) if climb else rng.uniform(2.6, 2.9), 1)
    ledge = ledge or (8 if rise1 >= 3.9 else 7)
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
    top_tier(c, rng, speed, rise2, dissolve=dissolve, wall_speed=wall_speed, shift=extra)


# The view of a vertical stage: 10 units wide, 17.8 tall.
TOWER_X, TOWER_TOP = 5.0, 4.6


def tower(c, d, rng, speed, climb=(0.0, 0.0), dissolve=None, wall_speed=None, fast_ledge=False):
    """A vertical stage: up a narrow shaft from wall to wall. The floor runs to a wall near the right side, every
    kick lands her on a ledge back across the shaft to a wall near the other side, and the last ledge carries the
    feather (a jump from the right spot) and the exit. The ledges overlap, so no jump is asked under one: only
    kicks and climbs."""
    from planner import Move
    c.s.vertical = True
    c.first(rng.choice([6, 7]), top=rng.choice([-7.8, -7.0, -6.2]), x=-3.4)
    wall_x = round(rng.uniform(3.0, 4.0), 1)
    while c.cur.x1 < wall_x + 1:
        c.run_on(max(1, min(8, int(wall_x + 1.0 - c.cur.x1 + 0.999))), speed=min(speed, 3.0))
    kicks = 0
    while True:
        climb_h = round(rng.uniform(*climb), 1) if climb[1] > 0 and rng.random() < 0.6 else 0.0
        rise = round((climb_h + rng.uniform(1.8, 2.1)) if climb_h else rng.uniform(2.6, 2.9), 1)
        if c.top + rise > TOWER_TOP:
            if kicks >= 3 or c.top + 2.6 > TOWER_TOP:
                break
            climb_h, rise = 0.0, 2.6
        clearance = round(rng.uniform(2.0, 2.3) if climb_h else rng.uniform(0.9, 1.1), 1)
        # The wall it lands her at: just inside the far side of the shaft.
        wx = c.cur.x1 - 1 if c.right else c.cur.x0
        far = -TOWER_X + round(rng.uniform(0.2, 0.8), 1) if c.right else TOWER_X - round(rng.uniform(0.2, 0.8), 1)
        near = (wx - clearance) if c.right else (wx + 1 + clearance)
        length = int(abs(near - far))
        if length < 4:
            raise LayoutError("the shaft is too narrow for a ledge")
        last = c.top + rise + 2.6 > TOWER_TOP
        c.wall_kick(rise, clearance, min(8, length), climb=climb_h, dissolve=dissolve, speed=wall_speed,
                    ledge_speed=(4.0 if fast_ledge and not last else None))
        kicks += 1
    # The feather over the top ledge, a jump from the right spot; the exit at its far end.
    top = c.cur
    near = top.x0 if c.right else top.x1
    if top.x1 - top.x0 < 6:
        raise LayoutError("the top ledge is too short for the feather and the exit")
    x = near + 3.2 if c.right else near - 3.2
    c.s.feather_at(x, top.y1 + 3.0)
    xs = x - 2.4 if c.right else x + 2.4
    c.feather_moves = (len(c.moves), 0, [Move("tap", lambda r: r.feather and r.h.grounded and r.h.vy <= 0.01,
                                              c.past_fn(xs), "feather (jump)")])
    c.exit(0.8)


def floor_to_the_wall(c, d, rng, speed, double, wall_x=7.6, extra=0.0):
    """The gap under the feather, then the floor on to the first wall (at the right edge of the view unless
    `wall_x` says otherwise; `extra` units further on a long stage, over gaps and timed slabs on the way, never
    higher than the floor so the tiers above stay in view, and none under the ledges)."""
    feather_over_gap(c, d, rng, min(speed, 3.0), double=double, least=4)
    if extra:
        wall_x += extra
        band, limit = c.band, c.limit
        c.band, c.limit = (c.top - 1.0, c.top), wall_x - 10.0
        more_of(c, ("gap", "timed", "gap", "drop"), d, rng, speed, c.limit)
        c.band, c.limit = band, limit
        off_timed(c, rng, speed, wall_x)
    while c.cur.x1 < wall_x:
        c.run_on(max(2, min(8, int(wall_x + 1.0 - c.cur.x1))), speed=min(speed, 3.0))


def top_tier(c, rng, speed, rise, dissolve=None, wall_speed=None, shift=0.0):
    """The last kick, off a wall at the left end of the ledge she runs along, onto the top tier and its exit
    (`shift` units further right on a long stage)."""
    clearance = round(rng.uniform(0.9, 1.1), 1)
    landing_x0 = c.cur.x0 + 1 + clearance
    room_for_gap = 5.4 + shift - 1.5 - landing_x0
    if room_for_gap >= 2:
        c.wall_kick(rise, clearance, min(3, int(room_for_gap)), climb=0.0, dissolve=dissolve, speed=wall_speed)
        finish(c, rng, speed, extra=shift)
    else:
        # No room for a last gap: the exit stands on the top tier itself.
        length = max(3, min(8, int(8.8 + shift - landing_x0)))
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
# Story stages that take an ability away (world, design index): their layouts never ask for it.
LOST = {(5, 2): "double_jump", (6, 1): "double_jump", (8, 1): "double_jump", (11, 3): "double_jump", (13, 4): "climb"}
LOST_POINT = (6.5, 3.6)   # where the sphere flies: the upper right of the view, away from her way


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
    lost = LOST.get((w, s))
    if lost:
        # Written into her entity before she is placed; the sphere shows where it went.
        stage.lose_ability(lost, LOST_POINT)
        if lost == "double_jump":
            dj = False
    # The story grows longer: a late world's stage runs on for screens, the camera following her.
    extra = round(LONGER.get(w, 0.0) * rng.uniform(0.8, 1.2), 1)
    towers = {5: (3,), 6: (2,), 8: (4,), 9: (3,), 11: (1, 5), 13: (2, 6)}
    if s in towers.get(w, ()):
        # Vertical stages: up a shaft, kick by kick (climbs from the peaks on, columns in the caves).
        caves = w in (11, 13)
        dissolve = rng.choice(["bottom_to_top", "top_to_bottom"]) if caves else None
        tower(c, d, rng, sp, climb=(0.6, 1.4) if climb else (0.0, 0.0), dissolve=dissolve,
              wall_speed=2.0 if caves else None, fast_ledge=p in ("twist", "conclude"))
        return c, "tower"
    first = rng.choice([4, 5, 6])
    if (w, s) == (1, 0):
        first = max(first, 5)  # the story's first stage: room to run before the first gap
    c.first(first, top=rng.choice([-4.2, -3.5, -3.1]))
    # Where the first wall stands and where the exit sits are drawn too: the same blocks at the same places
    # would make two stages one.
    wall_x = round(rng.uniform(4.6, 7.6), 1)
    zig_wall = round(rng.uniform(3.6, 7.6), 1)
    zig_ledge = rng.choice([5, 6, 7, 8])

    def pick(*pools):
        return [rng.choice(k) if isinstance(k, tuple) else k for k in pools]

    if w == 1:      # over the hills: gaps and steps one way, then two tiers with platforms dissolving against her
        plan = {"introduce": ("linear", pick("gap", ("gap", "step"), "gap")),
                "develop": ("linear", pick("step", ("step", "gap"), "step", "drop")),
                "twist": ("tiers", pick("timed", ("gap", "step")), pick("timed")),
                "conclude": ("linear", pick("step", "timed", ("gap", "drop"), "timed"))}[p]
    elif w == 3:    # the windmills' wide gaps: the double jump, then drops and timing with it
        plan = {"introduce": ("linear", pick("double", ("gap", "step"))),
                "develop": ("linear", pick(("gap", "step"), "double", "drop", ("double", "step"))),
                "twist": ("tiers", pick("double"), pick("timed", "double")),
                "conclude": ("linear", pick("ward", "double", ("step", "drop"), "double"))}[p]
    elif w == 5:    # up the peaks: zigzags with kicks, then climbs, then ledges that go behind her
        climb_h = 0.0 if p == "introduce" else round(rng.uniform(0.8, 1.6), 1)
        c.s.notes.append(f"{p}: zigzag, climb {climb_h}")
        # Without her double jump there is nothing to catch a late kick: no ledge that outruns her.
        zigzag(c, d, rng, sp, climb=climb_h, middle_timed=p in ("twist", "conclude") and not lost, double=dj,
               wall_x=zig_wall, ledge=zig_ledge, extra=extra)
        return c, "zigzag"
    elif w == 6:    # the frozen pass: plain walls in the way, between zigzags on fast ledges
        if p in ("develop", "conclude") and s % 2 == 1:
            climb_h = round(rng.uniform(0.8, 1.6), 1)
            zigzag(c, d, rng, sp, climb=climb_h, middle_timed=not lost, double=dj, wall_x=zig_wall, ledge=zig_ledge,
                   extra=extra)
            return c, "zigzag"
        # Walls that stop her: some to jump, and gates too tall for it that an orb dissolves.
        plan = {"introduce": ("linear", pick("gate", ("gap", "double"), "hurdle")),
                "develop": ("linear", pick("gate", ("timed", "double"), "hurdle")),
                "twist": ("linear", pick("gate", "timed", ("double", "drop"), "hurdle")),
                "conclude": ("linear", pick("gate", "double", "hurdle", "timed"))}[p]
    elif w == 8:    # under the oaks: low roots to slide under, then spikes with them
        plan = {"introduce": ("linear", pick("tunnel", ("gap", "step"))),
                "develop": ("linear", pick(("spikes", "tunnel"), ("step", "drop"), ("tunnel", "ward"))),
                "twist": ("tiers", pick("tunnel", "timed"), pick(("spikes", "ward"))),
                "conclude": ("linear", pick("ward", "tunnel", "double"))}[p]
    elif w == 9:    # the hollow: runs of spikes, one after the other
        plan = {"introduce": ("linear", pick("spikerun", ("gap", "double"))),
                "develop": ("linear", pick(("drop", "step"), "spikerun", ("tunnel", "timed"))),
                "twist": ("linear", pick("tunnel", "spikerun", ("drop", "timed"))),
                "conclude": ("linear", pick(("ward", "hurdle"), "tunnel", "spikerun"))}[p]
    elif w in (11, 13):  # caves: columns that dissolve under her hands
        if w == 13 and s % 3 == 1:
            plan = ("linear", pick(("spikerun", "tunnel", "gate"), ("timed", "double") if dj else "timed",
                                   ("ward", "tunnel", "hurdle"), "timed"))
        elif w == 11 and p == "twist" and s % 2 == 0:
            plan = ("linear", pick("timed", ("double", "spikes"), "timed"))
        else:
            dissolve = "bottom_to_top" if (p in ("introduce", "develop") and w == 11) else rng.choice(["bottom_to_top", "top_to_bottom"])
            climb_h = 0.0 if p == "introduce" else round(rng.uniform(0.6, 1.2), 1)
            zigzag(c, d, rng, sp, climb=climb_h, dissolve=dissolve, wall_speed=2.0 if w == 11 else 3.0,
                   middle_timed=(p in ("twist", "conclude")) and not lost, double=dj, wall_x=zig_wall, ledge=zig_ledge,
                   extra=extra)
            return c, "zigzag"
    else:
        plan = ("linear", pick(("gap", "step"), ("gap", "step"), ("gap", "step")))
    return _lay(c, plan, d, rng, sp, wall_x, extra), plan


# How far past the first view (units) a one-way or two-tier stage of each story world runs on, about.
LONGER = {1: 14.0, 3: 20.0, 5: 14.0, 6: 24.0, 8: 34.0, 9: 40.0, 11: 46.0, 13: 52.0}


def _lay(c, plan, d, rng, speed, wall_x, extra=0.0):
    if plan[0] == "linear":
        linear(c, plan[1], d, rng, speed, extra=extra)
    else:
        two_tiers(c, plan[1], plan[2], d, rng, speed, wall_x=wall_x, anywhere=True, extra=extra)
    return c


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
    c.first(4 if w in (2, 7) else 5)
    if w == 2:
        # Up onto a rise, then the wide gap down from it: the double jump carries her over.
        # (The second stage the other way round: down first, then the wide gap up.)
        if s == 0:
            c.jump(1.2, 1.0, 2, speed=2.0, label="onto the rise")
        else:
            c.drop(0.6, -1.0, 3, speed=2.0)
        if s == 0:
            _grant(c, stage, taught, c.cur.x1 - 2.0, c.cur.x1 - 0.2)
        c.jump(4.0 if s == 0 else 3.6, 0.0 if s == 0 else 1.0, 3 if s == 0 else 2, speed=2.0, double=True,
               label="lesson of the wind")
        finish_with_feather(c, rng, 2.0)
    elif w == 4:
        # The wall stands mid-screen: climb it, kick back onto the ledge, and on up the second wall.
        def grant():
            if s == 0:
                _grant(c, stage, taught, c.cur.x1 - 3.6, c.cur.x1 - 1.6)
        zigzag(c, 0.1, rng, 2.0, climb=1.2 if s == 0 else 1.5, double=dj, wall_x=5.6 if s == 0 else 6.6,
               ledge=6 if s == 0 else 7, before_wall=grant)
    elif w == 7:
        # The tunnel on a floor a step up (or down) from the start.
        c.jump(1.4, (1.0, 2.0, -1.0)[s % 3], 8, speed=2.0, label="to the snow tunnel")
        if s == 0:
            _grant(c, stage, taught, c.cur.x0 + 0.2, c.cur.x0 + 2.0)
        c.tunnel((2.2, 2.5, 3.6)[s % 3], min(3, 2 + s))
        finish_with_feather(c, rng, 2.0)
    elif w == 10:   # roots: the first dissolving walls, slow
        zigzag(c, 0.2, rng, 2.0, climb=0.0 if s == 0 else 0.8, dissolve="bottom_to_top", wall_speed=1.5, double=dj,
               wall_x=6.6 if s == 0 else 5.6, ledge=8 if s == 0 else 6)
    else:           # the dark: vertical play, gently
        zigzag(c, 0.3, rng, 2.0, climb=1.0, dissolve="top_to_bottom" if s else None, wall_speed=1.5, double=dj,
               wall_x=5.6 if s == 0 else 7.1, ledge=6 if s == 0 else 8)
    return c


def _grant(c, stage, taught, x0, x1):
    name = "Hint lesson"
    stage.slowmo(x0, x1, c.top, c.top + 2.5, taught, taught, name=name)
    stage.hint_powers = {name: (taught, taught)}


def extra(stage, w, s, d, rng):
    """Extra worlds: easy (hills), middle (mountains) and hard (caves), each rising over its stages."""
    import extra_worlds
    return extra_worlds.extra(stage, w, s, d, rng)
