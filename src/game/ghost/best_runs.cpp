/*
 * Keeps the lowest step count of each stage in memory and mirrors it to a JSON file, with a
 * separate file for the full track of each best run. Current creates the store and loads the times
 * on first use. Offer compares a finished run with the map, updates it and writes both files,
 * while LoadRun reads a track from disk at each call. Without a save folder the paths are empty,
 * so nothing is read or written and the times last only as long as the store.
 */
#include "game/ghost/best_runs.hpp"

#include <memory>

#include "engine/core/log.hpp"
#include "game/assist/safe_json_file.hpp"
#include "game/progress/auto_save_controller.hpp"

namespace ozla {

namespace {

constexpr int kVersion = 1;

std::unique_ptr<BestRuns>& Instance() {
    static std::unique_ptr<BestRuns> s;
    return s;
}

std::string Folder() { return AutoSaveController::SharedInstance().GetDirectoryPath(); }

std::string KeyText(int _world, int _stage) { return std::to_string(_world) + "_" + std::to_string(_stage); }

// Accepts two groups of digits joined by one underscore: "1_12" gives 1 and 12, while "_3", "3_"
// and "1_2_3" are refused. The outputs are untouched on failure.
bool ParseKey(const std::string& _text, int& _world, int& _stage) {
    const auto sep = _text.find('_');
    if (sep == std::string::npos || sep == 0 || sep + 1 >= _text.size()) return false;
    for (std::size_t i = 0; i < _text.size(); ++i)
        if (i != sep && (_text[i] < '0' || _text[i] > '9')) return false;
    // At most four digits on each side, so std::stoi cannot overflow and throw.
    if (sep > 4 || _text.size() - sep - 1 > 4) return false;
    _world = std::stoi(_text.substr(0, sep));
    _stage = std::stoi(_text.substr(sep + 1));
    return true;
}

}  // namespace

BestRuns& BestRuns::Current() {
    auto& s = Instance();
    if (!s) {
        s = std::make_unique<BestRuns>();
        s->Load();
    }
    return *s;
}

void BestRuns::ResetForTesting() { Instance().reset(); }

std::string BestRuns::TimesPath() const {
    const std::string dir = Folder();
    // An empty folder gives an empty path, which callers test for, rather than a file at the root
    // of the disk.
    return dir.empty() ? dir : dir + "/best_times.json";
}

std::string BestRuns::RunPath(int _world, int _stage) const {
    const std::string dir = Folder();
    return dir.empty() ? dir : dir + "/best_runs/Stage_" + KeyText(_world, _stage) + ".json";
}

bool BestRuns::ValidTimes(const nlohmann::json& _doc) {
    if (!_doc.is_object() || !_doc.contains("version") || _doc["version"] != kVersion) return false;
    // A missing "stages" counts as an empty object: a file with only the version is valid and
    // holds no times.
    const auto stages = _doc.value("stages", nlohmann::json::object());
    if (!stages.is_object()) return false;
    for (auto it = stages.begin(); it != stages.end(); ++it) {
        int w = 0, s = 0;
        // One bad entry refuses the whole file. Zero is refused because Offer needs a lower count
        // than the stored one, so it could never be beaten.
        if (!ParseKey(it.key(), w, s) || !it->is_number_unsigned() || it->get<std::uint64_t>() == 0) return false;
    }
    return true;
}

void BestRuns::Load() {
    m_best.clear();
    const std::string path = TimesPath();
    if (path.empty()) return;
    const auto doc = SafeJsonFile::Load(path, &BestRuns::ValidTimes, "best times");
    if (!doc) return;
    const auto stages = doc->value("stages", nlohmann::json::object());
    for (auto it = stages.begin(); it != stages.end(); ++it) {
        int w = 0, s = 0;
        if (ParseKey(it.key(), w, s)) m_best[{w, s}] = static_cast<std::uint32_t>(it->get<std::uint64_t>());
    }
}

bool BestRuns::SaveTimes() const {
    nlohmann::json stages = nlohmann::json::object();
    for (const auto& [key, steps] : m_best) stages[KeyText(key.first, key.second)] = steps;
    const std::string path = TimesPath();
    return !path.empty() && SafeJsonFile::Save(path, {{"version", kVersion}, {"stages", stages}}, "best times");
}

std::optional<std::uint32_t> BestRuns::BestSteps(int _world, int _stage) const {
    const auto it = m_best.find({_world, _stage});
    if (it == m_best.end()) return std::nullopt;
    return it->second;
}

bool BestRuns::Offer(const RunTrack& _run) {
    if (_run.m_World < 0 || _run.m_Stage < 0 || _run.m_Steps == 0) return false;
    const auto best = BestSteps(_run.m_World, _run.m_Stage);
    // A tie does not count: against a best of 600 steps, 600 is refused and 599 is taken.
    if (best && *best <= _run.m_Steps) return false;
    m_best[{_run.m_World, _run.m_Stage}] = _run.m_Steps;
    // The run first: a time without its run would show a ghost of an older one.
    const std::string runPath = RunPath(_run.m_World, _run.m_Stage);
    if (!runPath.empty()) SafeJsonFile::Save(runPath, _run.ToJson(), "best run");
    SaveTimes();
    // True means the run is the new best in memory; it does not tell whether the files were
    // written.
    return true;
}

std::optional<RunTrack> BestRuns::LoadRun(int _world, int _stage) const {
    const std::string path = RunPath(_world, _stage);
    if (path.empty()) return std::nullopt;
    const auto doc = SafeJsonFile::Load(path, &RunTrack::Valid, "best run");
    if (!doc) return std::nullopt;
    auto run = RunTrack::FromJson(*doc);
    // The track carries its own world and stage, so a file stored under the wrong name is noticed
    // here.
    if (run && (run->m_World != _world || run->m_Stage != _stage)) {
        engine::Log::Warning("best run: " + path + " holds another stage's run; it is not shown");
        return std::nullopt;
    }
    return run;
}

}  // namespace ozla
