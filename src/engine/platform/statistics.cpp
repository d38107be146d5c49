/*
 * Turns custom events into JSON lines appended to a file, and holds the single service instance
 * that the rest of the program looks up.
 */
#include "engine/platform/statistics.hpp"

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"

namespace engine {

JsonLinesStatistics::JsonLinesStatistics(std::string _path) : m_path(std::move(_path)) {}

bool JsonLinesStatistics::CustomEvent(const std::string& _name, const std::map<std::string, StatValue>& _parameters) {
    nlohmann::json params = nlohmann::json::object();
    // Visiting keeps each value's own type, so a bool is written as true and not as "true".
    for (const auto& [k, v] : _parameters) std::visit([&, key = k](const auto& _x) { params[key] = _x; }, v);
    const auto now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    nlohmann::json line = {{"event", _name}, {"time", now}, {"parameters", params}};
    // dump() without an indent escapes line breaks inside strings, so one event stays one line.
    if (!FileSystem::AppendFile(m_path, line.dump() + '\n')) {
        Log::Warning("statistics: cannot append to " + m_path);
        return false;
    }
    return true;
}

namespace {
std::unique_ptr<StatisticsService>& Slot() {
    static std::unique_ptr<StatisticsService> s;
    return s;
}
}  // namespace

StatisticsService* Statistics::Get() { return Slot().get(); }
// Destroys the previous service, so pointers from an earlier Get() become invalid.
void Statistics::Set(std::unique_ptr<StatisticsService> _service) { Slot() = std::move(_service); }

}  // namespace engine
