#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "solver.hpp"
#include "stage_catalogue.hpp"

namespace ozla::bot {

/// The figures kept with a stored solution (a comment line of its replay file), so the metrics table can be
/// rebuilt from the stored files alone.
struct SolutionFigures {
    std::map<std::string, std::string> values;  // taps, swipes, window, earlier, later, at, kind, finish, solve
    std::string Get(const std::string& _key, const std::string& _fallback = "") const;
};

/// Writes the solution's replay to `_path` (atomically: a temporary file, then a rename), with its figures as a
/// comment after the header. False (with `_error`) on failure.
bool WriteSolution(const std::string& _path, const Solution& _solution, Goal _goal, std::string& _error);
/// The figures of a stored solution; nullopt when the file is missing or has none.
std::optional<SolutionFigures> ReadFigures(const std::string& _path);

/// The markdown page of every stage's figures, built from the stored solutions.
std::string MetricsTable(const std::vector<StageEntry>& _stages, const std::string& _solutionsDir, const std::string& _assetsDir);

/// Stages marked final (`final-stages.txt` in the solutions folder, one scene name a line, '#' comments): a stage
/// whose solution is missing fails the tests only once it is listed there.
std::vector<std::string> ReadFinalStages(const std::string& _solutionsDir);

}  // namespace ozla::bot
