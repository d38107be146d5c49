#pragma once
#include <cstdint>
#include <string>

namespace ozla {

/// Parses the text form of values read from stored records; text that does not parse gives 0 or false.
class ConvertValues {
public:
    static ConvertValues& Instance();

    std::int32_t ConvertToIntValue(const std::string& _key) const;
    std::int64_t ConvertToLongValue(const std::string& _key) const;
    std::uint64_t ConvertToULongValue(const std::string& _key) const;
    /// "True" / "False" in any letter case; anything else is false.
    bool ConvertToBoolValue(const std::string& _key) const;

private:
    ConvertValues() = default;
};

}  // namespace ozla
