"""A frame-by-frame model of the heroine on a generated stage, used to check that a layout can be played with
her tuning and how wide the timing window of every input is.

It follows the game's order inside a frame (one physics step: running, climbing or sliding, the dissolves, gravity
and contacts; then the frame's input) with the values of docs/game-feel.md. It is a model, not the game: the
margins the generator keeps cover what it leaves out (Box2D's contact softness, the side triggers' slow-downs).
"""
DT = 1.0 / 60.0
RUN, DUCK_SPEED, CLIMB, SLIDE = 4.5, 7.0, 3.0, 1.5
GRAVITY, JUMP = 9.81 * 3.0, 12.4
GHOST, MEMORY, DUCK_TIME, GHOST_SLIDE = 0.2, 0.25, 0.4, 0.2
HALF_W, HEIGHT, DUCK_HEIGHT = 0.25, 1.125, 0.6
NOISE = 0.6
FALL_LIMIT = -6.0
SPIKES_GONE = 1.0 / 5.0 + 2.0 / 60.0   # a trap's dissolve on request, and the steps until it is destroyed
ACTIVATION_FRAME = 90  # the first tap of a replay: the intro has ended by then


def overlap(a0, a1, b0, b1, eps=0.0):
    return a0 < b1 - eps and b0 < a1 - eps


class Piece:
    """A solid with its dissolve state."""

    def __init__(self, box):
        self.box = box
        self.t = None  # game seconds since its dissolve started, None while idle

    def span(self):
        b = self.box
        if b.direction is None or self.t is None:
            return (b.x0, b.y0, b.x1, b.y1)
        horizontal = b.direction in ("left_to_right", "right_to_left")
        size = (b.x1 - b.x0) if horizontal else (b.y1 - b.y0)
        e = min(1.0, self.t * b.speed / size)
        if b.direction == "left_to_right":
            return (b.x0 + e * size, b.y0, b.x1, b.y1)
        if b.direction == "right_to_left":
            return (b.x0, b.y0, b.x1 - e * size, b.y1)
        if b.direction == "bottom_to_top":
            return (b.x0, b.y0 + e * size, b.x1, b.y1)
        return (b.x0, b.y0, b.x1, b.y1 - e * size)

    def gone(self):
        b = self.box
        if b.direction is None or self.t is None:
            return False
        horizontal = b.direction in ("left_to_right", "right_to_left")
        size = (b.x1 - b.x0) if horizontal else (b.y1 - b.y0)
        return self.t * b.speed >= size


class Heroine:
    def __init__(self, stage):
        self.x, self.y = stage.start
        self.vy = 0.0
        self.right = True
        self.active = False
        self.grounded = True
        self.ghost_end = None
        self.jumping = False
        self.dj_used = False
        self.wall_jumping = False
        self.end_sliding = False
        self.sliding = False
        self.climbing = False
        self.blocked = False
        self.ducking_until = None
        self.memory = None       # (kind, game time)
        self.first = None
        self.ground = set()
        self.side = set()
        self.top = 0
        self.abilities = dict(stage.abilities)


class Run:
    """Plays a list of frame-stamped inputs; answers how the run ended."""

    def __init__(self, stage, inputs, max_frames=1800):
        self.stage = stage
        self.inputs = {}
        for frame, kind in inputs:
            self.inputs.setdefault(frame, []).append(kind)
        self.max_frames = max_frames
        self.fall = stage.fall_limit() if hasattr(stage, "fall_limit") else FALL_LIMIT
        self.pieces = [Piece(b) for b in stage.solids()]
        self.traps = [b for b in stage.boxes if b.kind == "trap"]
        # One-shot orbs: touched once, they start the dissolve of their spikes and gates.
        self.events = [b for b in stage.boxes if b.kind == "event"]
        self.fired = set()
        self.trap_gone = {}     # id of a trap box -> game time it is destroyed
        self.hints = [[b, False] for b in stage.boxes if b.kind == "slowmo"]
        self.h = Heroine(stage)
        self.frame = 0
        self.time = 0.0
        self.feather = False
        self.result = None
        self.trace = []
        self.hint_powers = getattr(stage, "hint_powers", {})

    # ---- geometry -------------------------------------------------------------------------------------------
    def height(self):
        return DUCK_HEIGHT if self.ducking() else HEIGHT

    def ducking(self):
        return self.h.ducking_until is not None

    def live(self):
        return [p for p in self.pieces if not p.gone()]

    def touching(self, x0, y0, x1, y1):
        out = []
        for p in self.live():
            s = p.span()
            if overlap(x0, x1, s[0], s[2]) and overlap(y0, y1, s[1], s[3]):
                out.append(p)
        return out

    def side_box(self):
        h = self.h
        sx0, sx1 = (h.x + 0.25, h.x + 0.35) if h.right else (h.x - 0.35, h.x - 0.25)
        lo, hi = (0.075, 0.525) if self.ducking() else (0.15, 1.05)
        return (sx0, h.y + lo, sx1, h.y + hi)

    # ---- moves ----------------------------------------------------------------------------------------------
    def trigger(self, p, delay=0.0):
        if p.box.kind == "platform" and p.t is None:
            p.t = -delay

    def can_climb(self):
        return any(p.box.climbable for p in self.h.side if not p.gone())

    def impulse(self):
        self.h.vy = JUMP
        self.h.memory = None

    def jump(self, is_input):
        h = self.h
        ok = False
        refused = not h.abilities["jump"] or (self.ducking() and h.top > 0)
        if not refused:
            if h.grounded:
                if not h.jumping:
                    h.jumping = True
                    self.impulse()
                    ok = True
            elif self.can_climb():
                ok = self.wall_jump()
            elif h.abilities["double_jump"] and not h.dj_used:
                h.dj_used = True
                self.impulse()
                ok = True
            h.grounded = False
            h.ghost_end = None
        if is_input:
            if not ok:
                h.memory = ("jump", self.time)
        else:
            h.memory = None
        return ok

    def wall_jump(self):
        h = self.h
        if not h.abilities["wall_jump"] or not h.blocked:
            return False
        h.right = not h.right
        h.side = set()
        h.blocked = False
        h.wall_jumping = True
        h.end_sliding = False
        h.sliding = False
        h.climbing = False
        self.impulse()
        return True

    def interact(self, kind, is_input):
        h = self.h
        if not h.active:
            return
        if is_input:
            h.memory = (kind, self.time)
        if kind == "up" and h.blocked and h.abilities["climb"] and self.can_climb():
            h.climbing = True
            h.sliding = False
            h.vy = 0.0
            h.end_sliding = True
        elif kind == "down" and h.grounded and h.abilities["duck"]:
            h.memory = None
            h.ducking_until = self.time + DUCK_TIME
        elif kind == "jump":
            self.jump(is_input)

    def replay_memory(self):
        h = self.h
        if h.memory and self.time - h.memory[1] <= MEMORY:
            self.interact(h.memory[0], False)

    def land(self):
        h = self.h
        h.end_sliding = False
        h.sliding = False
        h.wall_jumping = False
        h.ghost_end = None
        h.grounded = True
        h.dj_used = False
        if h.memory and self.time - h.memory[1] <= MEMORY:
            if h.memory[0] == "jump":
                h.jumping = False
                self.interact("jump", False)
            else:
                self.interact(h.memory[0], False)
                h.jumping = False
        else:
            h.jumping = False

    # ---- one frame ------------------------------------------------------------------------------------------
    def step(self):
        h = self.h
        self.time += DT
        # Running, climbing and sliding.
        if h.active and not h.blocked and not h.end_sliding:
            speed = DUCK_SPEED if self.ducking() else RUN
            h.x += (1 if h.right else -1) * speed * DT
        if h.climbing:
            h.y += CLIMB * DT
        elif h.sliding:
            if not h.grounded and self.can_climb() and h.vy <= 0:
                h.y -= SLIDE * DT
            else:
                h.sliding = False
        elif not h.grounded and self.can_climb() and h.vy < 0 and h.blocked:
            h.sliding = True
            h.vy = 0.0
        if h.y < self.fall:
            self.result = "fell"
            return
        for p in self.pieces:
            if p.t is not None:
                p.t += DT
        # Gravity and the solid contacts, pushed out along the shallowest axis.
        if not (h.climbing or h.sliding):
            h.vy -= GRAVITY * DT
            h.y += h.vy * DT
        hh = self.height()
        for p in self.live():
            s = p.span()
            bx0, bx1, by0, by1 = h.x - HALF_W, h.x + HALF_W, h.y, h.y + hh
            if not (overlap(bx0, bx1, s[0], s[2]) and overlap(by0, by1, s[1], s[3])):
                continue
            pen = {"up": s[3] - by0, "down": by1 - s[1], "left": bx1 - s[0], "right": s[2] - bx0}
            axis = min(pen, key=pen.get)
            if axis == "up":
                h.y = s[3]
                h.vy = min(h.vy, 0.0) if h.vy > 0 else 0.0
            elif axis == "down":
                h.y = s[1] - hh
                h.vy = min(h.vy, 0.0)
            elif axis == "left":
                h.x = s[0] - HALF_W
            else:
                h.x = s[2] + HALF_W
        self.contacts()

    def contacts(self):
        h = self.h
        # Traps kill through the ground trigger or the facing side trigger.
        sb = self.side_box()
        for t in self.traps:
            if id(t) in self.trap_gone and self.time >= self.trap_gone[id(t)]:
                continue
            if (overlap(h.x - 0.2, h.x + 0.2, t.x0, t.x1) and overlap(h.y - 0.07, h.y + 0.03, t.y0, t.y1)) or \
               (overlap(sb[0], sb[2], t.x0, t.x1) and overlap(sb[1], sb[3], t.y0, t.y1)):
                self.result = "trap"
                return
        body = (h.x - HALF_W, h.y, h.x + HALF_W, h.y + self.height())
        for b in self.stage.boxes:
            if b.kind in ("exit", "feather", "slowmo") and overlap(body[0], body[2], b.x0, b.x1) and overlap(body[1], body[3], b.y0, b.y1):
                if b.kind == "exit":
                    self.result = "exit"
                    return
                if b.kind == "feather":
                    self.feather = True
        for b in self.events:
            if id(b) not in self.fired and overlap(body[0], body[2], b.x0, b.x1) and overlap(body[1], body[3], b.y0, b.y1):
                self.fired.add(id(b))
                for t in b.targets:
                    if t.kind == "trap":
                        self.trap_gone[id(t)] = self.time + SPIKES_GONE
                    else:
                        for p in self.pieces:
                            if p.box is t and p.t is None:
                                p.t = 0.0
        for hint in self.hints:
            b = hint[0]
            inside = overlap(body[0], body[2], b.x0, b.x1) and overlap(body[1], body[3], b.y0, b.y1)
            powers = self.hint_powers.get(b.name)
            if inside and not hint[1] and powers:
                hint[1] = True
                h.abilities = dict(powers[0])
            elif not inside and hint[1] and powers:
                hint[1] = None
                h.abilities = dict(powers[1])
        # Ground.
        ground = set(self.touching(h.x - 0.2, h.y - 0.07, h.x + 0.2, h.y + 0.03))
        new = ground - h.ground
        for p in new:
            if h.active:
                self.trigger(p)
            elif h.first is None:
                h.first = p
        was = bool(h.ground)
        h.ground = ground
        if new and h.vy <= 0.01:
            self.land()
        elif was and not ground and h.grounded:
            h.ghost_end = self.time + GHOST
        if h.ghost_end is not None and (self.time >= h.ghost_end or h.jumping or h.blocked or self.ducking()):
            h.grounded = bool(h.ground)
            h.ghost_end = None
        if not ground and h.ghost_end is None and h.grounded and h.jumping:
            h.grounded = False
        # The facing side.
        side = set()
        for p in self.touching(*sb):
            b = p.box
            away = (b.direction == "left_to_right" and h.right) or (b.direction == "right_to_left" and not h.right)
            if p not in h.side and h.active and b.kind == "platform":
                delay = GHOST_SLIDE if (b.direction == "bottom_to_top" and b.y0 >= h.y) else 0.0
                self.trigger(p, delay)
            if not away:
                side.add(p)
        gained = side and not h.side
        h.side = side
        if gained and not h.blocked:
            h.blocked = True
            if not h.grounded:
                h.end_sliding = True
                h.sliding = True
            if h.vy < 0 or h.wall_jumping:
                h.vy = 0.0
            self.replay_memory()
        elif not side and h.blocked:
            h.blocked = False
            h.climbing = False
            if h.grounded:
                h.end_sliding = False
            else:
                h.sliding = False
        # Headroom while ducking.
        if self.ducking():
            h.top = len(self.touching(h.x - 0.2, h.y + 0.725, h.x + 0.2, h.y + 1.075))
            if self.time >= h.ducking_until and h.top == 0:
                h.ducking_until = None
                self.replay_memory()

    def frame_input(self):
        h = self.h
        for kind in self.inputs.get(self.frame, []):
            if kind == "tap":
                if not h.active:
                    h.active = True
                    if h.first is not None:
                        self.trigger(h.first)
                else:
                    self.interact("jump", True)
            else:
                self.interact(kind, True)

    def play(self, until=None):
        while self.result is None and self.frame < self.max_frames:
            self.step()
            if self.result:
                break
            self.frame_input()
            self.trace.append((self.frame, round(self.h.x, 3), round(self.h.y, 3)))
            if until and until(self):
                return "cond"
            self.frame += 1
        return self.result or "timeout"
