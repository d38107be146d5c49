#pragma once
#include <string>

namespace ozla_test {

/// A fresh folder under the system temp dir, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    /// path() + "/" + _name
    std::string File(const std::string& _name) const { return m_path + "/" + _name; }

private:
    std::string m_path;
};

/// The build's asset folder (OZLA_ASSETS), or "assets" when unset.
std::string AssetDir();
/// tests/fixtures in the source tree (OZLA_FIXTURES).
std::string FixtureDir();

}  // namespace ozla_test
