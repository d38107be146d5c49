"""Turns a layout's list of moves into frame-stamped inputs by playing them in the model, and measures the timing
window of each input: the number of consecutive frames on which it still reaches its goal."""
import copy

from sim import ACTIVATION_FRAME, Run


class Move:
    """One input the layout asks for: `kind` ("tap", "down", "up") sent on a frame between `earliest` (a
    condition on the model) and 150 frames later, so that `goal` holds within 300 frames and nothing kills her."""

    def __init__(self, kind, goal, earliest=None, label="", follow=None):
        self.kind = kind
        # (condition, kind): while measuring this move's window, the next input is sent when the condition first
        # holds, so that a take-off is judged together with the double jump or wall jump that completes it.
        self.follow = follow
        self.goal = goal          # callable(run) -> bool
        self.earliest = earliest  # callable(run) -> bool, or None: right after the previous input
        self.label = label
        # When the run ends at the exit: whether that counts (None: always), e.g. only carrying the feather.
        self.at_exit = None


def snapshot(run):
    memo = {id(run.stage): run.stage}
    for b in run.stage.boxes:
        memo[id(b)] = b
    return copy.deepcopy(run, memo)


def _try(base, frame, kind, goal, horizon=300, follow=None, exit_ok=False, at_exit=None):
    r = snapshot(base)
    r.inputs.setdefault(frame, []).append(kind)
    end = r.frame + horizon
    while r.result is None and r.frame < end:
        r.step()
        if r.result == "exit":
            return r if exit_ok and (at_exit is None or at_exit(r)) else None
        if r.result:
            break
        if follow and r.frame > frame and follow[0](r):
            r.inputs.setdefault(r.frame, []).append(follow[1])
            follow = None
        r.frame_input()
        if goal(r):
            return r
        r.frame += 1
    return None


def _advance(run, frames):
    """Plays `run` up to (not including) the input phase of frame `frames`."""
    while run.frame < frames and run.result is None:
        run.step()
        if run.result:
            return
        run.frame_input()
        run.frame += 1


def solve(stage, moves, min_window=6, span=150):
    """Answers (ok, inputs, windows, message). Each move takes the middle of its widest window of frames."""
    run = Run(stage, [(ACTIVATION_FRAME, "tap")])
    _advance(run, ACTIVATION_FRAME + 1)
    inputs = [(ACTIVATION_FRAME, "tap")]
    windows = []
    for i, m in enumerate(moves):
        # Earliest frame: when the condition first holds.
        if m.earliest is not None:
            probe = snapshot(run)
            while probe.result is None and not m.earliest(probe) and probe.frame < run.frame + 600:
                probe.step()
                if probe.result:
                    break
                probe.frame_input()
                if m.earliest(probe):
                    break
                probe.frame += 1
            if probe.result or not m.earliest(probe):
                return False, inputs, windows, f"move {i} ({m.label}): never ready ({probe.result})"
            start = probe.frame
        else:
            start = run.frame
        base = snapshot(run)
        _advance(base, start)
        good = []
        for f in range(start, start + span):
            good.append(_try(base, f, m.kind, m.goal, follow=m.follow, exit_ok=(i == len(moves) - 1), at_exit=m.at_exit)
                        is not None)
            # Past a window and well into failures: no need to look further.
            if len(good) > 40 and any(good) and not any(good[-25:]):
                break
        best, best_at, cur, cur_at = 0, None, 0, None
        for k, g in enumerate(good):
            if g:
                if cur == 0:
                    cur_at = k
                cur += 1
                if cur > best:
                    best, best_at = cur, cur_at
            else:
                cur = 0
        if best == 0:
            return False, inputs, windows, f"move {i} ({m.label}): no frame reaches its goal"
        frame = start + best_at + (best - 1) // 2
        windows.append((m.label, best))
        if best < min_window:
            return False, inputs, windows, f"move {i} ({m.label}): window {best} < {min_window}"
        inputs.append((frame, m.kind))
        run.inputs.setdefault(frame, []).append(m.kind)
        _advance(run, frame + 1)
        if run.result == "exit" and i == len(moves) - 1:
            break
        if run.result:
            return False, inputs, windows, f"move {i} ({m.label}): {run.result}"
    return True, inputs, windows, "ok"


def play(stage, inputs, max_frames=2400):
    r = Run(stage, inputs, max_frames)
    return r.play(), r


def replay_text(inputs, end_frame):
    """The inputs as a replay file: taps on the jump half, swipes on the left half (down, then a move of 100 px
    on the detection frame, then up)."""
    lines = ["ozla-replay 1", "screen 1920 1080"]
    events = []
    for frame, kind in inputs:
        if kind == "tap":
            events += [(frame, f"touch 0 down 1500 540"), (frame + 1, "touch 0 up 1500 540")]
        else:
            dy = 100 if kind == "up" else -100
            events += [(frame - 1, "touch 1 down 300 500"), (frame, f"touch 1 move 300 {500 + dy}"),
                       (frame + 1, f"touch 1 up 300 {500 + dy}")]
    events.sort(key=lambda e: e[0])
    lines += [f"{f} {e}" for f, e in events]
    lines.append(f"{end_frame} end")
    return "\n".join(lines) + "\n"
