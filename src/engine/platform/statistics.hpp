#pragma once
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

using StatValue = std::variant<bool, long long, double, std::string>;

/// The usage-statistics service: custom events with named parameters.
class StatisticsService {
public:
    virtual ~StatisticsService() = default;
    /// False when the event could not be recorded.
    virtual bool CustomEvent(const std::string& _name, const std::map<std::string, StatValue>& _parameters) = 0;
};

/// Appends one JSON object per line: {"event": name, "time": unix seconds, "parameters": {...}}.
class JsonLinesStatistics final : public StatisticsService {
public:
    explicit JsonLinesStatistics(std::string _path);
    bool CustomEvent(const std::string& _name, const std::map<std::string, StatValue>& _parameters) override;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

/// The service in use; defaults to none until the application installs one.
class Statistics {
public:
    static StatisticsService* Get();
    static void Set(std::unique_ptr<StatisticsService> _service);
};

}  // namespace engine
