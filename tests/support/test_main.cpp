#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests provoke errors on purpose; keep the output readable unless asked.
    if (!std::getenv("OZLA_TEST_LOG")) engine::Log::SetEcho(false);
    return RUN_ALL_TESTS();
}
