"""The building blocks of a stage, laid out along her path, each with the inputs it asks of her.

A course keeps a cursor: the platform she is on (its far end and top face) and the way she runs. Every block adds
geometry after the cursor and the moves (planner.Move) that play it; the goal of each move is checked in the model.
"""
from planner import Move

VIEW_X = 8.9
START_X, START_TOP = -7.6, -3.5


def on(box):
    """Goal: standing on `box`."""
    return lambda r: r.h.grounded and any(p.box is box for p in r.h.ground) and r.h.vy <= 0.01


class Course:
    def __init__(self, stage):
        self.s = stage
        self.moves = []
        self.feather_moves = None   # (index in moves where they go, list of moves)
        self.cur = None             # the box she runs on
        self.right = True
        self.top = START_TOP
        self.limit = None           # blocks end by this x in her direction (None: layouts.LAST_END either way)
        self.band = (-3.5, 1.5)     # the tops her platforms keep between

    # ---- cursor ---------------------------------------------------------------------------------------------
    @property
    def end(self):
        return self.cur.x1 if self.right else self.cur.x0

    def ahead(self, a, b):
        """Signed distance from a to b in her running direction."""
        return (b - a) if self.right else (a - b)

    def past(self, x):
        return (lambda r: r.h.x >= x) if self.right else (lambda r: r.h.x <= x)

    def safe_dir(self):
        # Dissolving the way she runs: the line starts behind her and is slower than she is.
        return "left_to_right" if self.right else "right_to_left"

    def against_dir(self):
        return "right_to_left" if self.right else "left_to_right"

    # ---- blocks ---------------------------------------------------------------------------------------------
    def first(self, length=6, top=START_TOP, x=START_X):
        # Three units behind her start: the intro walks her in from there.
        x0 = x - 3.2
        self.top = top
        self.cur = self.s.platform("left_to_right", length, x0, top, name="First platform")
        self.s.heroine(x, top)
        return self.cur

    def platform(self, gap, dh, length, direction=None, speed=None):
        """The next platform `gap` units past the cursor's end, its top `dh` above the current top."""
        top = self.top + dh
        if self.right:
            x0 = self.end + gap
        else:
            x0 = self.end - gap - length
        box = self.s.platform(direction or self.safe_dir(), length, x0, top, speed)
        return box, top

    def jump(self, gap, dh, length, direction=None, speed=None, double=False, label="jump"):
        """A gap to jump, with one jump or with a double jump at the top of the first."""
        box, top = self.platform(gap, dh, length, direction, speed)
        near = self.end
        if double:
            self.moves.append(Move("tap", on(box), self.past(near - 4.0 if self.right else near + 4.0),
                                   label + " (take-off)", follow=(lambda r: r.h.vy <= 0.0, "tap")))
            self.moves.append(Move("tap", on(box), None, label + " (double)"))
        else:
            self.moves.append(Move("tap", on(box), self.past(near - 3.5 if self.right else near + 3.5), label))
        self.cur, self.top = box, top
        return box

    def run_on(self, length, direction=None, speed=None):
        """A platform right after the current one, at the same height: no input."""
        box, top = self.platform(0.0, 0.0, length, direction, speed)
        self.cur = box
        return box

    def drop(self, gap, dh, length, direction=None, speed=None):
        """Running off the end onto a lower platform: no input when the fall lands her on it."""
        box, top = self.platform(gap, dh, length, direction, speed)
        self.cur, self.top = box, top
        return box

    def spikes(self, dist, label="spikes"):
        """Spikes `dist` units ahead of where she lands on the current platform, to jump."""
        start = self.cur.x0 if self.right else self.cur.x1
        cx = start + dist if self.right else start - dist
        trap = self.s.spikes(cx, self.top)
        after = cx + 1.2 if self.right else cx - 1.2
        # Bound now: the course turns at its next wall, and the goal must keep this stretch's direction.
        beyond = self.past_fn(after)
        self.moves.append(Move("tap", lambda r: beyond(r) and r.h.grounded and r.h.vy <= 0.01,
                               self.past(cx - 3.0 if self.right else cx + 3.0), label))
        return trap

    def hurdle(self, dist, height):
        """A plain wall `height` tall standing `dist` units into the current platform, jumped on the run."""
        start = self.cur.x0 if self.right else self.cur.x1
        wx = start + dist if self.right else start - dist - 1
        self.s.wall(height, wx, self.top, False)
        after = wx + 1.4 if self.right else wx - 0.4
        beyond = self.past_fn(after)
        self.moves.append(Move("tap", lambda r: beyond(r) and r.h.grounded and r.h.vy <= 0.01,
                               self.past(wx - 3.0 if self.right else wx + 4.0), "over the wall"))

    def ward(self, dist, count=3):
        """A floating orb `dist` units into the current platform over a bed of `count` spikes: the jump that
        touches it dissolves the spikes before she comes down on them."""
        start = self.cur.x0 if self.right else self.cur.x1
        m = 1 if self.right else -1
        ox = start + m * dist
        traps = [self.s.spikes(ox + m * (1.4 + k), self.top) for k in range(count)]
        self.s.orb(ox, self.top + 2.4, traps)
        after = ox + m * (1.4 + count)
        beyond = self.past_fn(after)
        self.moves.append(Move("tap", lambda r: beyond(r) and r.h.grounded and r.h.vy <= 0.01,
                               self.past(ox - m * 2.0), "the orb over the spikes"))
        return traps

    def gate(self, dist, height=6):
        """A floating orb `dist` units into the current platform and, further on, a wall too tall to jump that
        dissolves away once she has touched the orb (3 units on: gone before she gets there)."""
        start = self.cur.x0 if self.right else self.cur.x1
        m = 1 if self.right else -1
        ox = start + m * dist
        gx = ox + 3.0 if self.right else ox - 4.0
        g = self.s.gate(height, gx, self.top)
        self.s.orb(ox, self.top + 2.4, [g])
        after = gx + 1.4 if self.right else gx - 0.4
        beyond = self.past_fn(after)
        self.moves.append(Move("tap", lambda r: beyond(r) and r.h.grounded and r.h.vy <= 0.01,
                               self.past(ox - m * 2.0), "the orb that opens the gate"))
        return g

    def past_fn(self, x):
        right = self.right
        return (lambda r: r.h.x >= x) if right else (lambda r: r.h.x <= x)

    def tunnel(self, start, length, height=3):
        """A low ceiling over the current platform from `start` units past its near end: duck under it."""
        near = self.cur.x0 if self.right else self.cur.x1
        xa = near + start if self.right else near - start - length
        bottom = self.top + 0.68
        for k in range(length):
            self.s.wall(height, xa + k, bottom, False)
        out = xa + length + 0.4 if self.right else xa - 0.4
        entry = xa - 3.0 if self.right else xa + length + 3.0
        beyond = self.past_fn(out)
        self.moves.append(Move("down", lambda r: beyond(r) and r.h.grounded, self.past(entry), "duck"))
        return xa, xa + length

    def wall_kick(self, rise, clearance, length, climb=0.0, wall=None, dissolve=None, speed=None,
                  direction=None, wall_height=None, feather=False, ledge_speed=None):
        """A climbable wall at the end of the current platform: she stops at it, (climbs `climb` units,) kicks off
        it and lands on a platform `rise` above, running back the other way. `dissolve` makes the wall a column
        that dissolves ("bottom_to_top" or "top_to_bottom") instead of a lasting one."""
        h = wall_height or max(2, min(8, int(rise + 2)))
        wx = self.cur.x1 - 1 if self.right else self.cur.x0
        if dissolve:
            w = self.s.platform(dissolve, h, wx, self.top + h, speed)
        else:
            w = self.s.wall(h, wx, self.top, True)
        top = self.top + rise
        self.right = not self.right
        # The landing platform lies back the way she came, `clearance` units from the wall.
        if self.right:
            x0 = wx + 1 + clearance
        else:
            x0 = wx - clearance - length
        box = self.s.platform(direction or self.safe_dir(), length, x0, top, ledge_speed or speed)
        was_right = not self.right
        blocked = lambda r: r.h.blocked
        if climb > 0:
            y_goal = self.top + climb
            self.moves.append(Move("up", on(box), lambda r: r.h.blocked, "climb",
                                   follow=(lambda r: r.h.y >= y_goal, "tap")))
            self.moves.append(Move("tap", on(box), lambda r: r.h.y >= y_goal - 0.3, "wall jump"))
        else:
            self.moves.append(Move("tap", on(box), blocked, "jump at the wall",
                                   follow=(lambda r: r.h.vy <= 0.5 and r.h.blocked, "tap")))
            self.moves.append(Move("tap", on(box), None, "wall jump"))
        if feather:
            # High over the ledge by the wall: a kick from higher up than the plain route needs.
            fx = (wx - 1.2) if self.right is False else (wx + 2.2)
            fy = top + 2.3
            self.s.feather_at(fx, fy)
            took = lambda r: r.feather and on(box)(r)
            idx = len(self.moves) - 2
            if climb > 0:
                y_hi = self.top + climb + 0.8
                fm = [Move("up", took, lambda r: r.h.blocked, "feather (climb higher)",
                           follow=(lambda r: r.h.y >= y_hi, "tap")),
                      Move("tap", took, lambda r: r.h.y >= y_hi - 0.3, "feather (wall jump)")]
            else:
                fm = [Move("tap", took, blocked, "feather (jump at the wall)",
                           follow=(lambda r: r.h.vy <= 0.5 and r.h.blocked, "tap")),
                      Move("tap", took, None, "feather (wall jump)")]
            self.feather_moves = (idx, 2, fm)
        self.cur, self.top = box, top
        return w, box

    def exit(self, inset=1.0):
        x = self.cur.x1 - inset if self.right else self.cur.x0 + inset
        self.s.exit_at(x, self.top)

    # ---- the feather ----------------------------------------------------------------------------------------
    def feather_above(self, box, height, offset, double=True):
        """The feather `height` above the top of `box`, `offset` units into it; reached with a jump (and a double
        jump) from that platform. Its moves are played only on the feather route."""
        x = (box.x0 + offset) if self.right else (box.x1 - offset)
        y = box.y1 + height
        self.s.feather_at(x, y)
        take = lambda r: r.feather
        back = on(box)
        idx = len(self.moves)
        xs = x - 2.2 if self.right else x + 2.2
        if double:
            fm = [Move("tap", take, self.past_fn(xs), "feather (jump)", follow=(lambda r: r.h.vy <= 0.0, "tap")),
                  Move("tap", take, None, "feather (double)")]
        else:
            fm = [Move("tap", take, self.past_fn(xs), "feather (jump)")]
        self.feather_moves = (idx, fm, box)
        return x, y
