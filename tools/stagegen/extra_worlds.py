"""The three extra worlds: the story's blocks in new combinations, each world a notch harder than the last and
every world rising over its stages.

Breeze Trials (14, hills) is easy: double-backs, zigzags without climbs, a run, an ascent and a descent, low walls
and a tower of kicks only, on slow platforms with long ledges. Gale Trials (15, mountains) is the middle: walls,
spikes and tunnels on the way to a kick, zigzags and towers with climbs, descents from a high start. Storm Trials
(16, caves) is hard: spike runs, zigzags and towers of columns that dissolve under her hands, ledges that go
behind her, short platforms dissolving against her run.

A stage's kind comes from its world's rota by design index, so every world mixes its kinds evenly; where the
pieces sit (first platform, start height, walls, ledges, gaps, lengths) is drawn, so two stages of one kind land
their pieces in different places.
"""
from layouts import LAST_END, LayoutError, block, feather_on_flat, finish, finish_with_feather, speed_for
from worlds import TOWER_TOP, TOWER_X, zigzag

# Kinds of stage per world, taken in turn by design index.
ROTA = {
    14: ("run", "tiers", "zigzag", "descent", "tiers", "walls", "zigzag", "tiers", "ascent", "zigzag", "tiers",
         "walls", "zigzag", "tiers", "tower"),
    15: ("walls", "zigzag", "tiers", "descent", "tower", "run", "zigzag", "tiers", "walls", "ascent", "zigzag",
         "gauntlet", "run", "tower", "descent"),
    16: ("zigzag", "gauntlet", "tower", "tiers", "zigzag", "descent", "run", "zigzag", "tiers", "zigzag", "gauntlet",
         "zigzag", "ascent", "walls", "tower"),
}

# The blocks a world's one-way runs and double-backs draw from.
POOLS = {
    14: ("gap", "step", "double", "gap", "drop", "timed"),
    15: ("gap", "double", "timed", "hurdle", "spikes", "tunnel", "step", "drop"),
    16: ("double", "timed", "spikes", "tunnel", "hurdle", "spikerun", "timed", "drop"),
}
# Blocks that ask for a long floor (7-8 units): one of them fits after a short first platform.
LONG = ("hurdle", "spikes", "tunnel", "spikerun")
# The long floors of a gauntlet.
GAUNTLET = {15: ("tunnel", "spikes", "hurdle"), 16: ("spikerun", "tunnel", "spikes")}


def kind_of(w, s):
    rota = ROTA[w]
    return rota[s % len(rota)]


# Fewer pieces than this (the first platform left out) make a bare stage, one jump or two to the exit: such stages
# are all alike and none is a trial.
LEAST_PIECES = 5


def extra(stage, w, s, d, rng):
    """Lays out extra stage `s` (design index) of world `w` at difficulty `d`; answers the course."""
    import similarity
    c = _lay(stage, w, s, d, rng)
    if len(similarity.pieces(stage.entities)) < LEAST_PIECES:
        raise LayoutError("too few pieces for a trial")
    return c


def _lay(stage, w, s, d, rng):
    from course import Course
    c = Course(stage)
    sp = speed_for(d, rng)
    kind = kind_of(w, s)
    c.s.notes.append(f"extra: {kind}")
    pool = POOLS[w]
    if kind == "tower":
        climb = (0.0, 0.0) if w == 14 else ((0.6, 1.2) if w == 15 else (0.8, 1.6))
        dissolve = rng.choice(["bottom_to_top", "top_to_bottom"]) if w == 16 else None
        _tower(c, rng, sp, climb=climb, dissolve=dissolve, wall_speed=round(2.0 + d, 1) if dissolve else None,
               fast_ledge=w == 16 or (w == 15 and d > 0.5))
        return c
    _first(c, rng, kind)
    if kind == "zigzag":
        climb = 0.0 if w == 14 else round(rng.uniform(0.6, 1.0 + 0.6 * d), 1)
        dissolve = rng.choice(["bottom_to_top", "top_to_bottom"]) if w == 16 else None
        wall_speed = round(2.0 + 1.5 * d, 1) if dissolve else None
        zigzag(c, d, rng, sp, climb=climb, dissolve=dissolve, wall_speed=wall_speed,
               middle_timed=w == 16 or (w == 15 and d > 0.5), wall_x=round(rng.uniform(3.6, 7.6), 1),
               ledge=rng.choice([5, 6, 7, 8]))
        return c
    if kind == "tiers":
        # A double-back across the whole screen: the floor's blocks to a wall, the upper tier's back to the exit.
        floor = _draw(rng, pool, 2 if w == 14 else rng.choice([1, 2]))
        top = _draw(rng, pool, rng.choice([1, 2]))
        _tiers(c, w, floor, top, d, rng, sp, wall_x=round(rng.uniform(1.6, 7.6), 1))
        return c
    if kind == "walls":
        # Walls to jump on the floor, then a climb up to the exit tier.
        _tiers(c, w, ["hurdle"], _draw(rng, pool, rng.choice([1, 2])), d, rng, sp,
               wall_x=round(rng.uniform(3.6, 7.6), 1))
        return c
    if kind == "gauntlet":
        # A double-back whose floor is one long trial (a tunnel, spikes, a spike run or a wall) before the kick.
        _tiers(c, w, [rng.choice(GAUNTLET[w])], _draw(rng, pool, rng.choice([1, 2])), d, rng, sp,
               wall_x=round(rng.uniform(5.6, 7.6), 1), floor_needed=True)
        return c
    if kind == "ascent":
        # Up the hill one way: steps and gaps rising from a low start.
        kinds = ["step"] + _draw(rng, ("step", "gap", "double", "timed"), rng.choice([2, 3]))
        _one_way(c, kinds, d, rng, sp, band=(-4.4, 1.2))
        return c
    if kind == "descent":
        # Down from a high start: drops and gaps falling to the exit near the floor.
        kinds = ["drop"] + _draw(rng, ("drop", "gap", "timed", "double"), rng.choice([2, 3]))
        _one_way(c, kinds, d, rng, sp, band=(-4.4, c.top))
        return c
    # A plain run one way: a long-floor block first when the world has one, then the world's blocks.
    long = [k for k in pool if k in LONG]
    kinds = ([rng.choice(long)] if long and rng.random() < 0.7 else []) + _draw(rng, pool, rng.choice([2, 3]))
    _one_way(c, kinds, d, rng, sp)
    return c


def _first(c, rng, kind):
    """The first platform: its length and height drawn, high for a descent, low for an ascent. Heights a unit
    apart, so two stages of one kind started at different heights share no piece."""
    if kind == "descent":
        top = rng.choice([-1.0, 0.0, 1.0])
    elif kind == "ascent":
        top = rng.choice([-4.4, -3.5])
    elif kind in ("tiers", "walls"):
        top = rng.choice([-4.4, -3.5])
    else:
        top = rng.choice([-4.4, -3.5, -2.6])
    # A one-way stage starts on a short platform: it has the width of the screen for its blocks.
    one_way = kind in ("run", "ascent", "descent", "gauntlet")
    c.first(4 if one_way else rng.choice([4, 5, 6, 7]), top=top)


def _draw(rng, pool, n):
    return [rng.choice(pool) for _ in range(n)]


def _one_way(c, kinds, d, rng, speed, band=(-4.4, 1.2)):
    """The blocks left to right while they fit and the exit at the right. The feather floats over a flat stretch
    after the first block, or high over the last gap (a double jump at the top of the jump to the exit)."""
    c.band, c.limit = band, LAST_END
    laid = 0
    on_flat = False
    for i, k in enumerate(kinds):
        if block(c, k, d, rng, speed):
            laid += 1
            if i == 0 and k not in LONG and c.cur.x1 - c.cur.x0 >= 4 and rng.random() < 0.5:
                feather_on_flat(c, d, rng, speed)
                on_flat = True
    if not laid:
        raise LayoutError("no block fits the run")
    if on_flat:
        finish(c, rng, speed, anywhere=True)
    else:
        finish_with_feather(c, rng, speed)


def _tiers(c, w, floor_kinds, top_kinds, d, rng, speed, wall_x, floor_needed=False):
    """A double-back: along the floor through its blocks to a climbable wall standing at `wall_x` (anywhere from
    the middle of the screen to its right edge), up onto the upper tier and back to the left through its blocks
    to the exit. The upper tier is at least 4.3 above the floor, so a jump on the floor clears its underside (she
    rises 2.6 and is 1.1 tall); half the time a climb takes her higher, up to 5.3. The feather floats over the
    upper tier's first flat stretch."""
    c.band, c.limit = (-4.4, -3.5), wall_x - 3.0
    for k in floor_kinds:
        if not block(c, k, d, rng, speed) and floor_needed:
            raise LayoutError(f"no room on the floor for the {k}")
    while c.cur.x1 < wall_x + 1.0:
        c.run_on(max(1, min(8, int(wall_x + 1.0 - c.cur.x1 + 0.999))), speed=speed)
    # The tier's top stays at most 1.2 up, where her jumps keep inside the view.
    climb = round(min(rng.uniform(2.4, 3.3), 1.2 - 2.0 - c.top), 1) if rng.random() < 0.5 else 0.0
    if climb >= 2.4:
        rise = round(climb + rng.uniform(1.8, 2.0), 1)
        clearance = round(rng.uniform(2.0, 2.3), 1)
    else:
        climb = 0.0
        rise = round(max(0.6, c.top + 4.3) - c.top, 1)
        clearance = round(rng.uniform(1.9, 2.2), 1)
    upper = c.top + rise
    if upper > 1.2:
        raise LayoutError(f"the upper tier at {upper:.1f} would take her out of the view")
    c.wall_kick(rise, clearance, rng.randint(3, 6), climb=climb, speed=speed)
    c.band, c.limit = (upper - 0.6, min(1.2, upper + 0.6)), -LAST_END
    try:
        feather_on_flat(c, d, rng, speed)
        flat = True
    except LayoutError:
        flat = False   # no room for a flat: the feather goes high over the gap to the exit
    for k in top_kinds:
        block(c, k, d, rng, speed)
    if flat:
        finish(c, rng, speed, anywhere=True)
    else:
        finish_with_feather(c, rng, speed)


def _tower(c, rng, speed, climb=(0.0, 0.0), dissolve=None, wall_speed=None, fast_ledge=False):
    """A vertical stage: up a 10-unit shaft from wall to wall. The floor runs to a wall on the right, every kick
    lands her on a ledge back across the shaft to a wall near the other side, and the last ledge carries the
    feather (a jump from the right spot) and the exit. Her start, the floor's height and length, where the first
    wall stands and how far in from the sides the ledges end are drawn, so no two towers climb the same ledges.
    The ledges overlap, so no jump is asked under one: only kicks and climbs."""
    from planner import Move
    c.s.vertical = True
    c.first(rng.choice([5, 6, 7]), top=rng.choice([-8.2, -7.4, -6.6, -5.8]), x=rng.choice([-3.4, -2.6]))
    wall_x = round(rng.uniform(2.4, 4.0), 1)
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
        wx = c.cur.x1 - 1 if c.right else c.cur.x0
        inset = round(rng.uniform(0.2, 2.2), 1)
        far = -TOWER_X + inset if c.right else TOWER_X - inset
        near = (wx - clearance) if c.right else (wx + 1 + clearance)
        length = int(abs(near - far))
        if length < 4:
            raise LayoutError("the shaft is too narrow for a ledge")
        last = c.top + rise + 2.6 > TOWER_TOP
        length = min(8, length)
        # A ledge below the top is two slabs end to end, split at a drawn point: she lands on the first.
        landing = length if last else rng.randint(2, length - 2)
        c.wall_kick(rise, clearance, landing, climb=climb_h, dissolve=dissolve, speed=wall_speed,
                    ledge_speed=(4.0 if fast_ledge and not last else None))
        if landing < length:
            c.run_on(length - landing, speed=4.0 if fast_ledge else wall_speed)
        kicks += 1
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
