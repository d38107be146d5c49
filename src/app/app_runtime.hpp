#pragma once
#include "app/app_options.hpp"

namespace ozla {

/// Sets up the engine and its services for the options, loads the first scene and runs the frame loop.
/// Answers the process exit code.
int RunApp(const AppOptions& _options);

}  // namespace ozla
