#pragma once

namespace ozla {

/// Process exit codes of `ozla`: 0 when the asked work happened, 1 when it could not happen at run time (files,
/// folders, scenes, screenshots, a second instance), 2 when the command line itself is wrong.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

}  // namespace ozla
