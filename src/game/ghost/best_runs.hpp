#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "game/ghost/run_track.hpp"

namespace ozla {

/// The player's best time of each stage ("best_times.json") and the run that set it ("best_runs/Stage_W_S.json"),
/// beside the save and never inside it; both written safely and checked on load.
class BestRuns {
public:
    using StageKey = std::pair<int, int>;

    /// The store of the running game, read on first use from the save's folder.
    static BestRuns& Current();
    static void ResetForTesting();

    void Load();
    /// Best time in steps from the first tap to the exit; nullopt when the stage was never timed.
    std::optional<std::uint32_t> BestSteps(int _world, int _stage) const;
    /// Takes a finished run: answers true when it is the new best (its time and its run are then written).
    bool Offer(const RunTrack& _run);
    /// The stored best run of a stage; nullopt when there is none or its file is damaged (then set aside).
    std::optional<RunTrack> LoadRun(int _world, int _stage) const;

    std::string TimesPath() const;
    std::string RunPath(int _world, int _stage) const;
    static bool ValidTimes(const nlohmann::json& _doc);

private:
    bool SaveTimes() const;

    std::map<StageKey, std::uint32_t> m_best;
};

}  // namespace ozla
