// main() of the unit tests that run under node in the browser build (no assets, no SDL).
#include <gtest/gtest.h>

#include "engine/core/log.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Log::SetEcho(false);
    return RUN_ALL_TESTS();
}
