#include "app/autopilot.hpp"

#include <algorithm>
#include <cmath>

#include "app/ui_dump.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/replay.hpp"
#include "engine/io/file_system.hpp"
#include "engine/platform/screen.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/player/player.hpp"
#include "game/progress/scenes.hpp"
#include "game/progress/logic_game.hpp"
#include "game/progress/level_properties.hpp"
#include "game/ui/screen/orientation_panel_controller.hpp"

namespace ozla {

namespace {

using Json = nlohmann::ordered_json;

bool Glob(const char* _pattern, const char* _text) {
    if (*_pattern == '\0') return *_text == '\0';
    if (*_pattern == '*') return Glob(_pattern + 1, _text) || (*_text && Glob(_pattern, _text + 1));
    return *_text && *_pattern == *_text && Glob(_pattern + 1, _text + 1);
}
bool Glob(const std::string& _pattern, const std::string& _text) { return Glob(_pattern.c_str(), _text.c_str()); }

// Interactable and taking rays. Its own alpha says nothing: a button may be a clear hit area over its picture.
bool Pressable(const Json& _el) {
    return _el["interactable"].is_boolean() && _el["interactable"].get<bool>() && _el["raycastTarget"] != Json(false);
}

// Whether the element has an active child named `_name` (the dump lists only active elements, each one's subtree
// right after it; paths need not be unique, so only that subtree counts).
bool HasChild(const Json& _ui, std::size_t _index, const std::string& _name) {
    const Json& elements = _ui["elements"];
    const std::string path = elements[_index]["path"].get<std::string>();
    const std::string child = path + "/" + _name;
    for (std::size_t i = _index + 1; i < elements.size(); ++i) {
        const std::string other = elements[i]["path"].get<std::string>();
        if (other.compare(0, path.size() + 1, path + "/") != 0) break;
        if (other == child) return true;
    }
    return false;
}

// Whether something drawn later on the same canvas takes the rays at `_at` (a panel in front of another); a tap
// there would press that instead, and the selection does not go there. Elements under `_own` do not count.
bool CoveredAt(const Json& _ui, std::size_t _index, float _x, float _y, const std::string& _own) {
    const Json& elements = _ui["elements"];
    const std::string path = elements[_index]["path"].get<std::string>();
    const std::string root = path.substr(0, path.find('/'));
    for (std::size_t i = _index + 1; i < elements.size(); ++i) {
        const Json& e = elements[i];
        const std::string other = e["path"].get<std::string>();
        if (other.compare(0, root.size() + 1, root + "/") != 0) break;  // the next canvas
        if (other.compare(0, _own.size() + 1, _own + "/") == 0 || e["raycastTarget"] != Json(true)) continue;
        const Json& r = e["rect"];
        const float rx = r["x"].get<float>(), ry = r["y"].get<float>();
        if (_x >= rx && _x <= rx + r["width"].get<float>() && _y >= ry && _y <= ry + r["height"].get<float>()) return true;
    }
    return false;
}

bool Covered(const Json& _ui, std::size_t _index) {
    const Json& el = _ui["elements"][_index];
    return CoveredAt(_ui, _index, el["center"][0].get<float>(), el["center"][1].get<float>(), el["path"].get<std::string>());
}

// For a button scrolled out of its scroll view, which keys still reach: whether the view's nearest point to it
// is covered by something from outside the view (a panel in front), as the selection judges it.
bool CoveredOutOfView(const Json& _ui, std::size_t _index) {
    const Json& elements = _ui["elements"];
    const Json& el = elements[_index];
    const std::string path = el["path"].get<std::string>();
    for (std::size_t i = _index; i-- > 0;) {
        const std::string other = elements[i]["path"].get<std::string>();
        if (path.compare(0, other.size() + 1, other + "/") != 0 || !other.ends_with("ScrollView")) continue;
        const Json& r = elements[i]["rect"];
        const float rx = r["x"].get<float>(), ry = r["y"].get<float>(), w = r["width"].get<float>(), h = r["height"].get<float>();
        const float x = std::clamp(el["center"][0].get<float>(), rx + 0.5f, rx + w - 0.5f);
        const float y = std::clamp(el["center"][1].get<float>(), ry + 0.5f, ry + h - 0.5f);
        return CoveredAt(_ui, _index, x, y, other);
    }
    return Covered(_ui, _index);
}

// Whether a tap at the element's centre lands inside the screen and inside the scroll views it sits in.
bool InView(const Json& _ui, std::size_t _index) {
    const Json& elements = _ui["elements"];
    const Json& el = elements[_index];
    const float x = el["center"][0].get<float>(), y = el["center"][1].get<float>();
    auto inside = [x, y](const Json& _r) {
        return x >= _r["x"].get<float>() && x <= _r["x"].get<float>() + _r["width"].get<float>() && y >= _r["y"].get<float>() &&
               y <= _r["y"].get<float>() + _r["height"].get<float>();
    };
    if (x < 0 || y < 0 || x > _ui["screen"][0].get<float>() || y > _ui["screen"][1].get<float>()) return false;
    const std::string path = el["path"].get<std::string>();
    for (std::size_t i = _index; i-- > 0;) {
        const std::string other = elements[i]["path"].get<std::string>();
        const bool ancestor = path.compare(0, other.size() + 1, other + "/") == 0;
        if (ancestor && other.ends_with("ScrollView") && !inside(elements[i]["rect"])) return false;
    }
    return true;
}

// With nothing selected, Return still presses a button that takes the accept shortcut (a screen's only button).
bool AcceptedByShortcut(const Json& _ui, const Json& _el) {
    const Json& components = _el["components"];
    return _ui["selected"].is_null() &&
           std::find(components.begin(), components.end(), Json("MainMenuAcceptButtonController")) != components.end();
}

// A movement this long (pixels) makes a touch a swipe rather than a tap.
constexpr float kSwipeDistance = 30.f;

// The solutions are touches: taps jump, swipes climb and duck (vertical swipes, or sideways ones on a vertical
// stage, where right is up). With keys only they become Space and the up and down arrows, pressed on the frame the
// touch would have been read as that gesture.
engine::Replay AsKeys(const engine::Replay& _touches) {
    struct Finger {
        glm::vec2 down{0.f};
        bool swiped = false;
    };
    Finger fingers[engine::kMaxFingers];
    std::vector<engine::ReplayEvent> keys;
    auto key = [&keys](std::uint32_t _frame, bool _down, engine::KeyCode _k) {
        keys.push_back({_frame, engine::InputEvent::Key(_down, static_cast<int>(_k))});
    };
    for (const engine::ReplayEvent& e : _touches.events()) {
        const int id = e.event.id;
        if (id < 0 || id >= engine::kMaxFingers) continue;
        Finger& f = fingers[id];
        switch (e.event.type) {
        case engine::InputEventType::TouchDown: f = {e.event.position, false}; break;
        case engine::InputEventType::TouchMove:
        case engine::InputEventType::TouchUp: {
            const glm::vec2 d = e.event.position - f.down;
            const float along = std::abs(d.x) > std::abs(d.y) ? d.x : d.y;
            if (!f.swiped && std::abs(along) >= kSwipeDistance) {
                f.swiped = true;
                const auto k = along > 0 ? engine::KeyCode::UpArrow : engine::KeyCode::DownArrow;
                key(e.frame, true, k);
                key(e.frame + 1, false, k);
            } else if (e.event.type == engine::InputEventType::TouchUp && !f.swiped) {
                // A tap: the jump key goes down where the finger did, and up where it lifted.
                key(e.frame > 0 ? e.frame - 1 : 0, true, engine::KeyCode::Space);
                key(e.frame, false, engine::KeyCode::Space);
            }
            break;
        }
        default: break;
        }
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& _a, const auto& _b) { return _a.frame < _b.frame; });
    engine::Replay out;
    for (auto& k : keys) out.Add(k.frame, k.event);
    out.SetEndFrame(std::max(_touches.frameCount(), keys.empty() ? 0u : keys.back().frame + 1));
    return out;
}

// The frame of a solution on which her walk-in starts: `ozla --stage` and the bot load the stage on frame 1, and her
// first step comes twelve frames later.
constexpr int kWalkInFrame = 13;

// The solution with every event `_by` frames later (earlier when negative; none before frame 0).
engine::Replay FromWalkIn(const engine::Replay& _stored, int _by) {
    engine::Replay out;
    out.SetScreenSize(_stored.screenWidth(), _stored.screenHeight());
    auto moved = [_by](std::uint32_t _f) { return static_cast<std::uint32_t>(std::max(0, static_cast<int>(_f) + _by)); };
    for (const auto& ev : _stored.events()) out.Add(moved(ev.frame), ev.event);
    out.SetEndFrame(moved(_stored.frameCount()));
    return out;
}

std::optional<float> HeroineX() {
    if (!LogicGame::SharedInstance) return std::nullopt;
    Player* p = LogicGame::SharedInstance->m_Player.get();
    if (!p) return std::nullopt;
    return p->transform().position().x;
}

// Whether the stage walks her in once the sweep has revealed it: an extra stage without an intro only hands her
// the controls where she stands.
bool StageWalksIn() {
    const LevelProperties* level = LevelProperties::sharedInstance;
    const Scenes* scenes = Scenes::sharedInstance;
    if (!level || !scenes) return true;
    const bool extraStage = scenes->WorldTypeOf(scenes->ActualLevel().first) == WorldType::DeruzeBox;
    return !((extraStage && !level->m_HasIntro) || level->m_DonChangePos);
}

}  // namespace

std::optional<AutopilotPlan> AutopilotPlan::Parse(const nlohmann::json& _doc, std::string& _error) {
    AutopilotPlan plan;
    try {
        if (!_doc.is_object()) throw std::runtime_error("a plan is a JSON object");
        const std::string input = _doc.value("input", std::string("touch"));
        if (input == "keys") plan.input = Input::Keys;
        else if (input != "touch") throw std::runtime_error("\"input\" is \"touch\" or \"keys\"");
        plan.solutions = _doc.value("solutions", plan.solutions);
        if (_doc.contains("routes")) plan.routes = _doc["routes"].get<std::vector<std::string>>();
        plan.settleFrames = std::max(1, _doc.value("settle_frames", plan.settleFrames));
        plan.stallFrames = std::max(60, _doc.value("stall_frames", plan.stallFrames));
        if (const auto end = _doc.find("end"); end != _doc.end()) {
            plan.endScene = end->value("scene", std::string());
            plan.endAfter = end->value("after", std::string());
        }
        for (const auto& r : _doc.value("rules", nlohmann::json::array())) {
            Rule rule;
            rule.scene = r.at("scene").get<std::string>();
            rule.press = r.at("press").get<std::string>();
            rule.last = r.value("pick", std::string("first")) == "last";
            rule.times = r.value("times", -1);
            rule.after = r.value("after", std::string());
            rule.unless = r.value("unless", std::string());
            rule.without = r.value("without", std::string());
            rule.cycle = r.value("cycle", false);
            rule.progress = r.value("progress", true);
            rule.alternate = r.value("alternate", false);
            if (r.contains("drag")) rule.drag = std::make_pair(r["drag"].at(0).get<float>(), r["drag"].at(1).get<float>());
            plan.rules.push_back(std::move(rule));
        }
    } catch (const std::exception& e) {
        _error = e.what();
        return std::nullopt;
    }
    return plan;
}

void Autopilot::AfterFrame(engine::Engine& _engine, int _frame) {
    if (m_done) return;
    auto* input = _engine.GetSystem<engine::InputSystem>();
    if (!input) return;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->frame <= _frame) {
            it->apply(*input);
            it = m_pending.erase(it);
        } else ++it;
    }

    std::set<std::string> loaded;
    std::set<int> handles;
    for (engine::Scene* s : _engine.scenes().AllScenes()) {
        loaded.insert(s->name());
        handles.insert(s->handle());
        if (m_handles.count(s->handle())) continue;
        m_lastProgress = _frame;
        m_seen.insert(s->name());
        m_pendingStage = s->name();
        m_pendingSince = _frame;
        m_lastHeroineX.reset();
    }
    m_loaded = std::move(loaded);
    m_handles = std::move(handles);
    // In a window the window is the device: its size is the player's to change.
    if (m_plan.input == AutopilotPlan::Input::Touch && _engine.config().headless) HoldTheDeviceForTheScreen();
    // A solution counts frames from the stage's load as `ozla --stage` makes it, where her walk-in starts on frame
    // kWalkInFrame. Through the screens her walk-in comes earlier or later after the load (a sweep, the map's
    // reveal, a notice), so the solution is laid on her walk-in: her first step starts it, shifted to match. An
    // extra stage entered from its panel has no walk-in: she stands at her start until the sweep opens the gate,
    // and the solution starts then.
    if (!m_pendingStage.empty() && _frame > m_pendingSince) {
        const std::optional<float> x = HeroineX();
        const bool gateOpen = !OwnInputManager::sharedInstance || !OwnInputManager::sharedInstance->m_block;
        // A step, not the jump to her intro place.
        const bool stepped = x && m_lastHeroineX && *x != *m_lastHeroineX && std::abs(*x - *m_lastHeroineX) < 0.5f;
        if (stepped || (gateOpen && x && !StageWalksIn())) {
            if (m_loaded.count(m_pendingStage)) StartStage(_engine, m_pendingStage, _frame, stepped ? -kWalkInFrame : 0);
            m_pendingStage.clear();
        }
        m_lastHeroineX = x;
    }

    if (!m_plan.endScene.empty() && m_loaded.count(m_plan.endScene) && (m_plan.endAfter.empty() || m_seen.count(m_plan.endAfter))) {
        m_done = true;
        engine::Log::Info("autopilot: reached " + m_plan.endScene + " after " + std::to_string(m_stagesPlayed) + " stages");
        engine::Application::Quit();
        return;
    }
    if (input->isPlaying()) {
        m_lastProgress = _frame;
        return;
    }
    if (_frame < m_busyUntil) return;
    // Only looking around (tabs, scrolling, moving the selection) for this long is a stall too.
    if (PressSomething(_engine, _frame) && _frame - m_lastProgress <= m_plan.stallFrames) return;
    if (_frame - m_lastProgress > m_plan.stallFrames) {
        std::string scenes;
        for (const auto& s : m_loaded) scenes += " " + s;
        m_stall = "stalled at frame " + std::to_string(_frame) + " with nothing to press in:" + scenes;
        engine::Log::Error("autopilot: " + m_stall);
        m_done = true;
        engine::Application::Quit();
    }
}

void Autopilot::HoldTheDeviceForTheScreen() {
    // A player turns the phone upright for a vertical stage when its notice asks, and back for the menus and the
    // stages that run sideways.
    const int w = engine::Screen::width(), h = engine::Screen::height();
    const bool inStage = LevelProperties::sharedInstance != nullptr;
    const bool turn = inStage ? OrientationPanelController::HeldTheWrongWay() : h > w;
    if (!turn) return;
    engine::Screen::SetSize(h, w);
    engine::Log::Info("autopilot: the device is turned to " + std::to_string(h) + "x" + std::to_string(w));
}

bool Autopilot::StartStage(engine::Engine& _engine, const std::string& _scene, int _frame, int _shift) {
    for (const std::string& route : m_plan.routes) {
        const std::string path = _engine.files().assetPath() + "/" + m_plan.solutions + "/" + _scene + "." + route + ".replay";
        if (!engine::FileSystem::Exists(path)) continue;
        std::optional<engine::Replay> replay = engine::Replay::Load(path);
        if (!replay) continue;
        if (_shift != 0) replay = FromWalkIn(*replay, _shift);
        auto* input = _engine.GetSystem<engine::InputSystem>();
        input->StartPlayback(m_plan.input == AutopilotPlan::Input::Keys ? AsKeys(*replay) : std::move(*replay));
        ++m_stagesPlayed;
        engine::Log::Info("autopilot: frame " + std::to_string(_frame) + ": playing " + _scene + " (" + route + ")");
        return true;
    }
    return false;
}

bool Autopilot::PressSomething(engine::Engine& _engine, int _frame) {
    const Json ui = UiDump::Capture(_engine);
    for (AutopilotPlan::Rule& rule : m_plan.rules) {
        if (rule.times == 0) continue;
        if ((!rule.after.empty() && !m_seen.count(rule.after)) || (!rule.unless.empty() && m_seen.count(rule.unless))) continue;
        if (std::none_of(m_loaded.begin(), m_loaded.end(), [&](const std::string& _s) { return Glob(rule.scene, _s); })) continue;
        if (rule.alternate && m_lastRule == &rule) continue;
        const bool touch = m_plan.input == AutopilotPlan::Input::Touch;
        if (rule.drag && !touch) continue;
        std::vector<const Json*> matches;
        const Json& elements = ui["elements"];
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const Json& el = elements[i];
            if (!Glob(rule.press, el["path"].get<std::string>())) continue;
            if (rule.drag ? el["raycastTarget"] != Json(true) : !Pressable(el)) continue;
            if (!rule.without.empty() && HasChild(ui, i, rule.without)) continue;
            // A covered button sits on a panel behind another: neither a tap nor the selection reaches it. Keys
            // reach a button scrolled out of sight (its view follows the selection) unless its view is covered.
            if (touch ? Covered(ui, i) || !InView(ui, i) : InView(ui, i) ? Covered(ui, i) : CoveredOutOfView(ui, i)) continue;
            matches.push_back(&el);
        }
        if (matches.empty()) continue;
        const Json* match = rule.cycle ? matches[rule.turn % matches.size()] : rule.last ? matches.back() : matches.front();
        const std::string path = (*match)["path"].get<std::string>();
        if (path != m_candidate) {
            m_candidate = path;
            m_candidateSince = _frame;
        }
        if (_frame - m_candidateSince < m_plan.settleFrames) return true;
        if (rule.drag) Drag(*_engine.GetSystem<engine::InputSystem>(), *match, *rule.drag, _frame);
        else Press(*_engine.GetSystem<engine::InputSystem>(), *match, ui, _frame);
        if (touch || ui["selected"] == (*match)["path"] || AcceptedByShortcut(ui, *match)) {
            if (rule.times > 0) --rule.times;
            ++rule.turn;
            m_lastRule = &rule;
            m_candidate.clear();
            if (rule.progress) m_lastProgress = _frame;
        }
        return true;
    }
    m_candidate.clear();
    return false;
}

void Autopilot::Drag(engine::InputSystem& _input, const Json& _element, std::pair<float, float> _by, int _frame) {
    const glm::vec2 from{_element["center"][0].get<float>(), _element["center"][1].get<float>()};
    const glm::vec2 by{_by.first, _by.second};
    const int finger = m_finger;
    m_finger = m_finger == 30 ? 20 : m_finger + 1;
    constexpr int kSteps = 12;
    _input.InjectTouch(finger, engine::TouchAction::Down, from);
    for (int step = 1; step <= kSteps; ++step) {
        const glm::vec2 at = from + by * (static_cast<float>(step) / kSteps);
        Schedule(_frame + step, [finger, at](engine::InputSystem& _in) { _in.InjectTouch(finger, engine::TouchAction::Move, at); });
    }
    const glm::vec2 to = from + by;
    // Held still before lifting, so the scroll stops where the finger does instead of gliding on.
    Schedule(_frame + kSteps + 10, [finger, to](engine::InputSystem& _in) { _in.InjectTouch(finger, engine::TouchAction::Up, to); });
    m_busyUntil = _frame + kSteps + 40;
    engine::Log::Info("autopilot: frame " + std::to_string(_frame) + ": drag " + _element["path"].get<std::string>());
}

void Autopilot::Press(engine::InputSystem& _input, const Json& _element, const Json& _ui, int _frame) {
    const glm::vec2 at{_element["center"][0].get<float>(), _element["center"][1].get<float>()};
    if (m_plan.input == AutopilotPlan::Input::Touch) {
        const int finger = m_finger;
        m_finger = m_finger == 30 ? 20 : m_finger + 1;
        _input.InjectTouch(finger, engine::TouchAction::Down, at);
        Schedule(_frame + 2, [finger, at](engine::InputSystem& _in) { _in.InjectTouch(finger, engine::TouchAction::Up, at); });
        m_busyUntil = _frame + 20;
        engine::Log::Info("autopilot: frame " + std::to_string(_frame) + ": tap " + _element["path"].get<std::string>());
        return;
    }
    // Keys only: move the selection towards the button, then accept it.
    engine::KeyCode key = engine::KeyCode::Return;
    if (_ui["selected"] != _element["path"] && !AcceptedByShortcut(_ui, _element)) {
        key = engine::KeyCode::DownArrow;
        for (const Json& el : _ui["elements"]) {
            if (el["path"] != _ui["selected"]) continue;
            const float dx = at.x - el["center"][0].get<float>(), dy = at.y - el["center"][1].get<float>();
            // Rows first: going sideways towards a button on another row can swing between its neighbours.
            if (std::abs(dy) > 40.f) key = dy > 0 ? engine::KeyCode::UpArrow : engine::KeyCode::DownArrow;
            else key = dx > 0 ? engine::KeyCode::RightArrow : engine::KeyCode::LeftArrow;
        }
    } else {
        engine::Log::Info("autopilot: frame " + std::to_string(_frame) + ": accept " + _element["path"].get<std::string>());
    }
    _input.InjectKey(key, true);
    Schedule(_frame + 2, [key](engine::InputSystem& _in) { _in.InjectKey(key, false); });
    m_busyUntil = _frame + 12;
}

bool Autopilot::Finish(std::string& _why) const {
    if (!m_stall.empty()) {
        _why = m_stall;
        return false;
    }
    if (!m_done && !m_plan.endScene.empty()) {
        _why = "the run ended before " + m_plan.endScene + " was reached";
        return false;
    }
    return true;
}

}  // namespace ozla
