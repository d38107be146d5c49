#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.hpp"

int main(int argc, char** argv) {
    // Defaults for every test binary; a variable already set (by hand or by CI) wins.
    setenv("OZLA_ASSETS", OZLA_TEST_ASSETS, 0);
    setenv("OZLA_FIXTURES", OZLA_TEST_FIXTURES, 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // Tests provoke errors on purpose; keep the output readable unless asked.
    if (!std::getenv("OZLA_TEST_LOG")) engine::Log::SetEcho(false);
    return RUN_ALL_TESTS();
}
