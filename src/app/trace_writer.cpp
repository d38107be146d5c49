/*
 * Turns the state of a frame into one JSON object and appends it to a file as a line. Opening the
 * file also opens the engine's event tap, each written frame drains that tap, and closing shuts
 * both. Write errors do not stop the run: they set a flag that Close reports.
 */
#include "app/trace_writer.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/trace_log.hpp"
#include "engine/ui/event_system.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/player/player.hpp"
#include "game/progress/logic_game.hpp"

namespace ozla {

namespace {

using Json = nlohmann::ordered_json;

// Short numbers that read back as written: a ten-thousandth of a unit is finer than anything the trace shows.
double Tidy(float _v, double _perUnit) { return std::round(static_cast<double>(_v) * _perUnit) / _perUnit; }

// The live heroine: the one the game registered, else whatever carries her tag (the playground has no LogicGame).
const engine::Entity* Heroine(engine::Engine& _engine) {
    if (LogicGame::SharedInstance)
        if (Player* p = LogicGame::SharedInstance->m_Player.get()) return &p->entity();
    return _engine.FindWithTag("Player");
}

}  // namespace

TraceWriter::~TraceWriter() { Close(); }

bool TraceWriter::Open(const std::string& _file, std::string& _error) {
    Close();
    m_file = std::fopen(_file.c_str(), "w");
    if (!m_file) {
        _error = "cannot write the trace '" + _file + "': " + std::strerror(errno);
        return false;
    }
    m_path = _file;
    m_failed = false;
    // The tap opens only once the file exists, so a failed Open leaves no tap collecting events
    // that nobody drains.
    engine::TraceLog::Open();
    return true;
}

void TraceWriter::WriteFrame(engine::Engine& _engine, int _frame) {
    if (!m_file) return;
    Json line = Json::object();
    line["frame"] = _frame;
    line["timeScale"] = Tidy(engine::Time::timeScale(), 1e4);
    Json scenes = Json::array();
    for (int i = 0; i < _engine.scenes().sceneCount(); ++i) scenes.push_back(_engine.scenes().GetSceneAt(i)->name());
    line["scenes"] = std::move(scenes);
    if (const engine::Entity* her = Heroine(_engine)) {
        const glm::vec3 p = her->transform().position();
        line["heroine"] = {Tidy(p.x, 1e4), Tidy(p.y, 1e4)};
    } else {
        line["heroine"] = nullptr;
    }
    line["inputBlocked"] = OwnInputManager::sharedInstance && OwnInputManager::sharedInstance->m_block;
    // Three states: true for a current event system, false when one exists but none is current,
    // null when there is none.
    line["eventSystem"] = engine::EventSystem::current() ? Json(true) : engine::EventSystem::exists() ? Json(false) : Json(nullptr);
    Json events = Json::array();
    for (const engine::TraceLog::Entry& e : engine::TraceLog::Entries()) events.push_back({{"kind", engine::TraceEventName(e.kind)}, {"name", e.name}});
    // Clearing follows the copy above; without it the next frame's line would repeat these events.
    engine::TraceLog::Clear();
    line["events"] = std::move(events);
    // An indent of -1 keeps the object on one line, and invalid UTF-8 in a name is replaced
    // instead of making dump throw.
    m_line = line.dump(-1, ' ', false, Json::error_handler_t::replace);
    m_line += '\n';
    if (std::fwrite(m_line.data(), 1, m_line.size(), m_file) != m_line.size()) m_failed = true;
}

bool TraceWriter::Close() {
    // A repeated Close, such as the destructor's, gives the earlier result again without logging
    // twice.
    if (!m_file) return !m_failed;
    engine::TraceLog::Close();
    // fclose flushes buffered data, so a full disk may show up only here.
    if (std::fclose(m_file) != 0) m_failed = true;
    m_file = nullptr;
    if (m_failed) engine::Log::Error("the trace '" + m_path + "' could not be written completely");
    return !m_failed;
}

}  // namespace ozla
