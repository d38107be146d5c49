/*
 * Turns the bot's finger actions into touch events and back, and gives goals, actions and outcomes
 * their text names. BuildReplay expands each action through ActionEvents, merges the events by
 * frame and adds them to a replay with a 1920x1080 screen. ActionsFromReplay goes the other way,
 * telling a tap from a swipe by whether the finger moved before it lifted. Nothing here keeps
 * state between calls.
 */
#include "bot_types.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace ozla::bot {

namespace {
constexpr float kScreenW = 1920.f, kScreenH = 1080.f;
// A swipe moves this far in one frame: well past the input layer's 5 % of the screen height (54 px at 1080p).
constexpr float kSwipe = 160.f;
constexpr int kFingers = 6;
}  // namespace

const char* GoalName(Goal _goal) { return _goal == Goal::Feather ? "feather" : "exit"; }

// Accepts exactly the words GoalName returns; on any other text _goal keeps its old value.
bool ParseGoal(const std::string& _text, Goal& _goal) {
    if (_text == "exit") _goal = Goal::Exit;
    else if (_text == "feather") _goal = Goal::Feather;
    else return false;
    return true;
}

const char* ActionName(ActionKind _kind) {
    switch (_kind) {
        case ActionKind::Tap: return "tap";
        case ActionKind::SwipeUp: return "swipe-up";
        case ActionKind::SwipeDown: return "swipe-down";
    }
    // Reached only by a value outside the enumerators, such as an integer cast to the enum.
    return "?";
}

// Must match the frames ActionEvents uses: a tap at frame 10 fills 10 and 11, a swipe 10, 11 and
// 12.
int ActionLength(ActionKind _kind) { return _kind == ActionKind::Tap ? 2 : 3; }

const char* OutcomeName(Outcome _outcome) {
    switch (_outcome) {
        case Outcome::Goal: return "goal";
        case Outcome::Exit: return "exit-without-feather";
        case Outcome::Death: return "death";
        case Outcome::Stall: return "stall";
        case Outcome::Timeout: return "timeout";
        case Outcome::Error: return "error";
    }
    return "?";
}

std::vector<engine::ReplayEvent> ActionEvents(const Action& _action, int _index, bool _vertical) {
    using engine::InputEvent;
    using engine::InputEventType;
    // The right half jumps, the left half swipes vertically; a vertical stage's upright picture splits alike.
    (void)_vertical;
    const glm::vec2 tapAt(kScreenW * 0.78f, kScreenH * 0.5f);
    const glm::vec2 swipeAt(kScreenW * 0.2f, kScreenH * 0.5f);
    // Neighbouring actions use different fingers, so one's lift never shares a frame with the next one's press.
    const int finger = 1 + _index % kFingers;
    // The frame must not be negative, as the unsigned cast would wrap it to a huge number.
    const auto f = static_cast<std::uint32_t>(_action.frame);
    std::vector<engine::ReplayEvent> out;
    auto add = [&](std::uint32_t _f, InputEventType _t, glm::vec2 _p) { out.push_back({_f, InputEvent::Touch(_t, finger, _p)}); };
    if (_action.kind == ActionKind::Tap) {
        add(f, InputEventType::TouchDown, tapAt);
        add(f + 1, InputEventType::TouchUp, tapAt);
    } else {
        // Positive y is up: from y 540 an up swipe ends at 700, a down swipe at 380.
        const float sign = _action.kind == ActionKind::SwipeUp ? 1.f : -1.f;
        const glm::vec2 to = swipeAt + glm::vec2(0.f, sign * kSwipe);
        add(f, InputEventType::TouchDown, swipeAt);
        add(f + 1, InputEventType::TouchMove, to);
        add(f + 2, InputEventType::TouchUp, to);
    }
    return out;
}

engine::Replay BuildReplay(const std::vector<Action>& _actions, bool _vertical, std::uint32_t _endFrame) {
    std::vector<engine::ReplayEvent> all;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        // The finger comes from the position in the list, so the list should be in frame order for
        // neighbours in time to get different fingers: indices 0 to 5 use fingers 1 to 6, index 6
        // uses 1 again.
        auto ev = ActionEvents(_actions[i], static_cast<int>(i), _vertical);
        all.insert(all.end(), ev.begin(), ev.end());
    }
    // Events of one frame keep the order they were made in, as the injecting session queues them.
    std::stable_sort(all.begin(), all.end(), [](const auto& _a, const auto& _b) { return _a.frame < _b.frame; });
    engine::Replay replay;
    replay.SetScreenSize(static_cast<int>(kScreenW), static_cast<int>(kScreenH));
    for (const auto& e : all) replay.Add(e.frame, e.event);
    // The end mark is never set below the replay's own frame count; with 0 no mark is set.
    if (_endFrame > 0) replay.SetEndFrame(std::max(_endFrame, replay.frameCount()));
    return replay;
}

std::vector<Action> ActionsFromReplay(const engine::Replay& _replay) {
    using engine::InputEventType;
    std::vector<Action> out;
    std::map<int, std::pair<std::uint32_t, glm::vec2>> down;  // finger -> frame, position
    for (const auto& re : _replay.events()) {
        const auto& e = re.event;
        if (e.type == InputEventType::TouchDown) {
            down[e.id] = {re.frame, e.position};
        } else if (e.type == InputEventType::TouchMove) {
            auto it = down.find(e.id);
            if (it == down.end()) continue;
            const glm::vec2 d = e.position - it->second.second;
            // The longer axis decides and a tie goes to y. A move from (384, 540) to (384, 380)
            // gives d.y = -160, a down swipe.
            const bool up = std::abs(d.y) >= std::abs(d.x) ? d.y > 0.f : d.x > 0.f;
            out.push_back({static_cast<std::int32_t>(it->second.first), up ? ActionKind::SwipeUp : ActionKind::SwipeDown});
            // Forgetting the finger here keeps its later moves and its lift from adding a second
            // action.
            down.erase(it);
        } else if (e.type == InputEventType::TouchUp) {
            auto it = down.find(e.id);
            if (it == down.end()) continue;
            out.push_back({static_cast<std::int32_t>(it->second.first), ActionKind::Tap});
            down.erase(it);
        }
    }
    // Actions are added when their move or lift arrives, so a long-held tap can land after a swipe
    // that began later; sorting restores the order of their starts.
    std::stable_sort(out.begin(), out.end(), [](const Action& _a, const Action& _b) { return _a.frame < _b.frame; });
    return out;
}

}  // namespace ozla::bot
