/*
 * Gives tests a temporary folder of their own and finds the asset and fixture folders through
 * environment variables, with relative paths as fallback.
 */
#include "support/temp_dir.hpp"

#include <cstdlib>
#include <filesystem>
#include <random>

namespace ozla_test {

TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("ozla-test-" + std::to_string(rd()));
        std::error_code ec;
        // True only if the folder was newly made, so a name already taken leads to another draw.
        if (std::filesystem::create_directory(candidate, ec)) {
            m_path = candidate.string();
            return;
        }
    }
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string AssetDir() {
    const char* a = std::getenv("OZLA_ASSETS");
    return a ? a : "assets";
}

std::string FixtureDir() {
    const char* f = std::getenv("OZLA_FIXTURES");
    return f ? f : "tests/fixtures";
}

}  // namespace ozla_test
