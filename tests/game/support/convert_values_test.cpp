/*
 * Checks that ConvertValues reads a text as a whole, with outer spaces allowed, and gives 0 or
 * false instead of failing when the text does not fit.
 */
#include <gtest/gtest.h>

#include "game/support/convert_values.hpp"

using ozla::ConvertValues;

TEST(ConvertValues, WholeNumbersParseOrGiveZero) {
    const auto& c = ConvertValues::Instance();
    struct Case {
        const char* text;
        std::int32_t asInt;
        std::int64_t asLong;
        std::uint64_t asULong;
    };
    // The range is judged per target type: 2147483648 is one past the int limit and gives 0 there
    // but parses as 64-bit, while -1 gives 0 only as unsigned. Trailing text such as the .5 in
    // 12.5 spoils the whole number instead of being cut off.
    for (const Case& k : {Case{"12", 12, 12, 12}, Case{" -7 ", -7, -7, 0}, Case{"+3", 3, 3, 3}, Case{"12.5", 0, 0, 0}, Case{"", 0, 0, 0},
                          Case{"abc", 0, 0, 0}, Case{"-1", -1, -1, 0}, Case{"2147483648", 0, 2147483648LL, 2147483648ULL},
                          Case{"-2147483648", INT32_MIN, -2147483648LL, 0}, Case{"18446744073709551615", 0, 0, UINT64_MAX},
                          Case{"99999999999999999999", 0, 0, 0}, Case{"1 2", 0, 0, 0}}) {
        EXPECT_EQ(c.ConvertToIntValue(k.text), k.asInt) << k.text;
        EXPECT_EQ(c.ConvertToLongValue(k.text), k.asLong) << k.text;
        EXPECT_EQ(c.ConvertToULongValue(k.text), k.asULong) << k.text;
    }
}

TEST(ConvertValues, FlagsAcceptTrueAndFalseInAnyCase) {
    const auto& c = ConvertValues::Instance();
    for (const char* t : {"true", "True", "TRUE", " tRuE "}) EXPECT_TRUE(c.ConvertToBoolValue(t)) << t;
    for (const char* t : {"false", "1", "", "yes", "truee"}) EXPECT_FALSE(c.ConvertToBoolValue(t)) << t;
}
