"""Stage layouts: which blocks a stage is made of, world by world, and how hard they are.

`difficulty` runs from 0 (the first story stage) to 1 (the last extra stage); inside a world the stages go
introduce → develop → twist → conclude. Every choice comes from the seeded `rng`, so a stage is the same each run.
"""
from course import Course

BUDGET_END = 2.0   # the last block ends about here; the final platform carries the exit into view


def speed_for(d, rng):
    """Dissolve speed of an ordinary platform: slow (2) at first, the default 3, fast (4.5) late."""
    if d < 0.15:
        return 2.0
    if d < 0.55:
        return 3.0
    return rng.choice([3.0, 4.5]) if d < 0.8 else 4.5


def gap_for(d, rng, double=False):
    if double:
        return round(rng.uniform(3.6, 4.0 + 1.0 * d), 1)
    return round(rng.uniform(1.2 + 0.8 * d, 1.8 + 1.0 * d), 1)


def length_for(d, rng):
    lo = 5 if d < 0.2 else (4 if d < 0.5 else 3)
    hi = 7 if d < 0.2 else (6 if d < 0.6 else 5)
    return rng.randint(lo, hi)


def clamp_dh(c, dh):
    lo, hi = c.band
    return max(lo - c.top, min(hi - c.top, dh))


def finish(c, rng, speed, anywhere=False, extra=0.0):
    """The last platform, long enough to carry the exit into the view (either way she runs); `anywhere` puts the
    exit at a drawn place along it instead of near the far edge. `extra`: how far past the first view a long
    stage reaches to the right (the camera follows her there)."""
    gap = 1.5
    m = 1 if c.right else -1
    reach = extra if c.right else 0.0
    near = c.end + m * gap
    length = max(3, min(8, int(10.4 + reach - m * near + 0.999)))
    c.jump(gap, 0.0, length, speed=speed, label="to the exit")
    far = c.cur.x1 if c.right else c.cur.x0
    if m * far < 9.0 + reach:
        c.run_on(8, speed=speed)
        far = c.cur.x1 if c.right else c.cur.x0
    # Far enough in that she lands before it, and inside the view.
    x = min(8.2 + reach, max(m * near + 2.8, min(7.8 + reach, m * far - 1.0)))
    if anywhere and x > m * near + 2.8:
        x = round(rng.uniform(m * near + 2.8, x), 1)
    if x > 8.2 + reach or x < m * near + 2.8:
        raise LayoutError(f"the exit would sit at x = {m * x:.1f}, too near the edge or out of view")
    c.s.exit_at(m * x, c.top)


def finish_with_feather(c, rng, speed):
    """The last gap with the feather high over it: a plain jump carries her to the exit, the feather asks for a
    double jump at the top of it."""
    from planner import Move
    from course import on
    before = c.cur
    finish(c, rng, speed)
    box = c.cur
    x = (before.x1 + 1.75) if c.right else (before.x0 - 1.75)
    # 4.0 up: out of reach of a single jump (her head rises to 3.7), easy with the double jump at its top.
    c.s.feather_at(x, box.y1 + 4.0)
    # She may fly into the exit before she lands, so taking the feather is the take-off's goal.
    took = lambda r: r.feather
    idx = len(c.moves) - 1
    fm = [Move("tap", took, c.moves[idx].earliest, "feather (take-off)", follow=(lambda r: r.h.vy <= 0.0, "tap")),
          Move("tap", lambda r: r.feather and on(box)(r), None, "feather (double)")]
    c.feather_moves = (idx, 1, fm)


class LayoutError(Exception):
    """A layout that does not fit the screen; the generator draws another."""


LAST_END = 3.8    # the last block's platform ends by here: the final gap and platform carry the exit


def room(c, gap, want, least=3):
    """The platform length that fits before the course's limit (LAST_END by default), or None."""
    m = 1 if c.right else -1
    limit = c.limit if c.limit is not None else m * LAST_END
    free = m * limit - (m * c.end + gap)
    if free < least:
        return None
    return int(min(want, free))


def block(c, kind, d, rng, speed):
    """One block of `kind` after the cursor; answers False when it does not fit."""
    g = gap_for(d, rng)
    length = room(c, g + (4.0 if kind == "double" else 0.0), length_for(d, rng))
    if length is None:
        return False
    if kind in ("spikes", "tunnel", "hurdle") and room(c, g, 8, 7) is None:
        return False
    if kind == "gap":
        dh = clamp_dh(c, rng.choice([0, 0, 0.5, 1.0, -1.0, -1.5]) if d > 0.1 else 0)
        c.jump(g, dh, length, speed=speed)
    elif kind == "step":
        dh = clamp_dh(c, rng.choice([1.0, 1.5, 2.0]) if c.top < sum(c.band) / 2 else -2.0)
        c.jump(round(rng.uniform(1.0, 1.6), 1), dh, length, speed=speed, label="step")
    elif kind == "timed":
        # Dissolving against her run: land and leave at once.
        length = min(length, rng.randint(4, 5) if d < 0.5 else rng.randint(3, 4))
        c.jump(round(rng.uniform(1.0, 1.6), 1), clamp_dh(c, rng.choice([0, 0.5, -0.5])), length,
               direction=c.against_dir(), speed=speed, label="timed")
    elif kind == "double":
        dh = clamp_dh(c, rng.choice([0, 1.0, 2.0, -1.0]))
        c.jump(gap_for(d, rng, double=True), dh, length, speed=speed, double=True, label="double")
    elif kind == "spikes":
        c.jump(g, clamp_dh(c, rng.choice([0, -0.5, 0.5])), room(c, g, 8, 7), speed=min(speed, 3.0), label="to the spikes")
        c.spikes(rng.uniform(4.3, 5.0))
    elif kind == "tunnel":
        c.jump(g, clamp_dh(c, rng.choice([0, -0.5])), room(c, g, 8, 7), speed=min(speed, 3.0), label="to the tunnel")
        c.tunnel(rng.uniform(2.2, 2.6), 2)
    elif kind == "hurdle":
        # A plain wall standing on the floor: she stops against it unless she jumps it in time.
        c.jump(g, clamp_dh(c, rng.choice([0, -0.5, 0.5])), room(c, g, 8, 7), speed=min(speed, 3.0), label="to the wall")
        c.hurdle(rng.uniform(4.0, 4.8), rng.choice([1, 1, 2]))
    elif kind in ("ward", "gate"):
        # An orb to jump into: it dissolves the spikes ahead (or the wall in the way) before she gets there.
        # The orb stands 3 units or more into the floor: out of reach of the jump that lands her there.
        least = 6 if kind == "ward" else 7
        length = room(c, g, 8, least)
        if length is None:
            return False
        c.jump(g, clamp_dh(c, rng.choice([0, -0.5, 0.5])), length, speed=min(speed, 3.0), label=f"to the {kind}")
        dist = round(rng.uniform(3.0, 3.0 + 0.5 * (length - least)), 1)
        if kind == "ward":
            c.ward(dist, max(2, min(length - 4, int(length - dist - 1.8))))
        else:
            c.gate(dist)
    elif kind == "spikerun":
        # Two spikes on one long floor: land between them and jump again at once.
        if room(c, g, 8, 8) is None:
            return False
        c.jump(g, clamp_dh(c, rng.choice([0, -0.5])), 8, speed=min(speed, 3.0), label="to the spike run")
        first = rng.uniform(4.3, 4.6)
        c.spikes(first)
        c.spikes(first + rng.uniform(3.0, 3.4), label="second spikes")
    elif kind == "drop":
        dh = -rng.choice([1.0, 1.5, 2.0])
        if c.top + dh < c.band[0]:
            return False
        c.drop(round(rng.uniform(0.4, 1.0), 1), dh, length, speed=speed)
    return True


def more_of(c, kinds, d, rng, speed, limit):
    """On a long stage: the plan's blocks again, in a drawn order, while the way goes on to `limit`."""
    m = 1 if c.right else -1
    # Tunnels and spike runs ask for a long floor of their own; drawn again and again they crowd each other.
    kinds = [k for k in kinds if k not in ("tunnel", "spikerun")] or ["gap", "step"]
    misses = 0
    while misses < 3 and m * limit - m * c.end > 7.0:
        if not block(c, rng.choice(kinds), d, rng, speed):
            misses += 1


def off_timed(c, rng, speed, wall_x):
    """A slab dissolving against her eats the floor's run-on beside it: a jump onto the floor that leads on."""
    if c.cur.direction == c.against_dir():
        gap = round(rng.uniform(1.0, 1.4), 1)
        c.jump(gap, 0.0, max(2, min(8, int(wall_x + 1.0 - c.end - gap))), speed=speed, label="off the timed slab")


def two_tiers(c, floor_kinds, top_kinds, d, rng, speed, wall_x=7.6, anywhere=False, extra=0.0):
    """Along the floor through its blocks to a wall (at the right edge, or at `wall_x`), a high kick off it onto
    the upper tier and back to the left through its blocks to the exit. The upper tier sits high enough that a
    jump on the floor clears its underside (she rises 2.6 and is 1.1 tall); the feather floats over its first
    flat stretch."""
    wall_x += extra
    c.band, c.limit = (-4.4, -3.5), wall_x - 3.0
    for k in floor_kinds:
        block(c, k, d, rng, speed)
    if extra:
        more_of(c, floor_kinds, d, rng, speed, c.limit)
    off_timed(c, rng, speed, wall_x)
    while c.cur.x1 < wall_x:
        c.run_on(max(2, min(8, int(wall_x + 1.0 - c.cur.x1))), speed=speed)
    upper = max(0.6, c.top + 4.3)
    c.wall_kick(round(upper - c.top, 1), round(rng.uniform(1.9, 2.2), 1), 3, speed=speed)
    c.band, c.limit = (upper - 0.6, min(1.2, upper + 0.6)), -LAST_END
    # Over a flat stretch, where no jump is needed: the upper tier is too high for a double-jump feather.
    feather_on_flat(c, d, rng, speed)
    for k in top_kinds:
        block(c, k, d, rng, speed)
    if extra:
        more_of(c, top_kinds, d, rng, speed, c.limit)
    finish(c, rng, speed, anywhere)


def linear(c, kinds, d, rng, speed, band=(-4.4, 1.2), anywhere=True, extra=0.0):
    """One way across the screen (and `extra` units on, the camera following): blocks in order while they fit,
    the feather over a flat stretch of the way, then the exit at the right."""
    c.band, c.limit = band, LAST_END + extra
    half = max(1, len(kinds) // 2)
    for k in kinds[:half]:
        block(c, k, d, rng, speed)
    feather_on_flat(c, d, rng, speed)
    for k in kinds[half:]:
        block(c, k, d, rng, speed)
    if extra:
        more_of(c, kinds, d, rng, speed, c.limit)
    finish(c, rng, speed, anywhere, extra)


def feather_over_gap(c, d, rng, speed, double=True, least=5):
    """A gap she crosses with a plain jump; the feather floats high over it, for a double jump (or, without one,
    a jump from the right spot). Call it with the cursor on the platform before the gap."""
    g = round(rng.uniform(1.4, 2.0), 1)
    before = c.cur
    idx = len(c.moves)
    length = room(c, g, 6, least if double else 3)
    if length is None:
        raise LayoutError("no room for the feather's gap")
    c.jump(g, 0.0, length, speed=min(speed, 3.0), label="under the feather")
    after = c.cur
    x = before.x1 + g / 2 + (1.0 if double else 0.4) if c.right else before.x0 - g / 2 - (1.0 if double else 0.4)
    height = 4.4 if double else 3.0
    y = after.y1 + height
    c.s.feather_at(x, y)
    from planner import Move
    from course import on
    took = lambda r: r.feather and on(after)(r)
    if double:
        fm = [Move("tap", took, c.moves[idx].earliest, "feather (take-off)", follow=(lambda r: r.h.vy <= 0.0, "tap")),
              Move("tap", took, None, "feather (double)")]
    else:
        fm = [Move("tap", took, c.moves[idx].earliest, "feather (jump)")]
    c.feather_moves = (idx, 1, fm)


def feather_on_flat(c, d, rng, speed):
    """Without a double jump: the feather over a long flat stretch, taken by a jump at the right spot."""
    flat = c.cur
    if flat.x1 - flat.x0 < 4:
        length = room(c, 0.0, 5, 4)
        if length is None:
            raise LayoutError("no room for the feather's flat")
        flat = c.run_on(length, speed=min(speed, 3.0))
    x = flat.x0 + 2.6 if c.right else flat.x1 - 2.6
    if c.right and flat.x0 < c.s.start[0] < flat.x1:
        # On the platform she starts on: ahead of her, never behind where she stands.
        x = max(x, c.s.start[0] + 2.8)
        if x + 0.5 > flat.x1:
            raise LayoutError("no room for the feather ahead of her start")
    c.s.feather_at(x, flat.y1 + 3.0)
    from planner import Move
    xs = x - 2.4 if c.right else x + 2.4
    fm = [Move("tap", lambda r: r.feather and r.h.grounded and r.h.vy <= 0.01, c.past_fn(xs), "feather (jump)")]
    c.feather_moves = (len(c.moves), 0, fm)


def feather_over_double(c):
    """The feather high over the double-jump gap just laid: the double jump must come at the top of the first."""
    from planner import Move
    from course import on
    box = c.cur
    near = c.moves[-2]
    x = (box.x0 - 1.2) if c.right else (box.x1 + 1.2)
    c.s.feather_at(x, box.y1 + 4.5)
    took = lambda r: r.feather and on(box)(r)
    fm = [Move("tap", took, near.earliest, "feather (take-off)", follow=(lambda r: r.h.vy <= 0.0, "tap")),
          Move("tap", took, None, "feather (double)")]
    c.feather_moves = (len(c.moves) - 2, 2, fm)
