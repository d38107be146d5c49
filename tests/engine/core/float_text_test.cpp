/*
 * Checks float-to-text conversion and its inverse, where a main pair of functions and a portable
 * pair must agree. The text from each writer goes to the other pair's reader, so a slip on either
 * side shows up as a changed value. The second test feeds one table of accepted and refused texts
 * to both readers.
 */
#include "engine/core/float_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Significant digits of a number's text ("0.0125" has 3, "1.5e+10" has 2).
int SignificantDigits(const std::string& _s) {
    int count = 0, pendingZeros = 0;
    bool started = false;
    for (char c : _s) {
        if (c == 'e' || c == 'E') break;
        if (c < '0' || c > '9') continue;
        if (c == '0') {
            if (started) ++pendingZeros;
            continue;
        }
        started = true;
        // Zeros count only once a later nonzero digit encloses them: "100.5" gives 1, then 2 + 1
        // more for the 5, so 4, while "1200" stays at 2 and "0" gives 0.
        count += pendingZeros + 1;
        pendingZeros = 0;
    }
    return count;
}

TEST(FloatText, BothWritersAreShortestAndReadBack) {
    const float values[] = {0.f, -0.f, 0.7f, 1.f / 3.f, -2.5f, 1e-7f, 123456789.f, 3.4e38f, 1.17549435e-38f, 1e-45f, 16777217.f, 0.1f};
    for (float v : values) {
        const std::string fast = engine::FloatToText(v);
        const std::string portable = engine::detail::FloatToTextPortable(v);
        float back = 1.f;
        ASSERT_TRUE(engine::TextToFloat(portable, back)) << portable;
        EXPECT_EQ(back, v) << portable;
        // 0 and -0 compare equal, so the check above cannot tell them apart; the sign bit shows
        // whether the minus survived.
        EXPECT_EQ(std::signbit(back), std::signbit(v)) << portable;
        ASSERT_TRUE(engine::detail::TextToFloatPortable(fast, back)) << fast;
        EXPECT_EQ(back, v) << fast;
        // Never longer than the standard library's shortest (which writes large integers out in full).
        EXPECT_LE(SignificantDigits(portable), SignificantDigits(fast)) << fast << " / " << portable;
    }
    EXPECT_EQ(engine::detail::FloatToTextPortable(0.7f), "0.7");
    EXPECT_EQ(engine::detail::FloatToTextPortable(std::numeric_limits<float>::infinity()), "inf");
}

TEST(FloatText, ReadersAgreeOnWhatIsANumber) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5f},  {"-0.25", true, -0.25f}, {".5", true, 0.5f},   {"1e3", true, 1000.f}, {"7", true, 7.f},
        {"", false, 0.f},     {" 1", false, 0.f},      {"1 ", false, 0.f},   {"+1", false, 0.f},    {"0x10", false, 0.f},
        {"1.5x", false, 0.f}, {"-", false, 0.f},       {"1e99", false, 0.f}, {"abc", false, 0.f},   {"--1", false, 0.f},
    };
    for (const Case& c : cases) {
        // 42 is no case's value, so a reader that reports success without storing a result fails
        // the value checks below.
        float fast = 42.f, portable = 42.f;
        EXPECT_EQ(engine::TextToFloat(c.text, fast), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(engine::detail::TextToFloatPortable(c.text, portable), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(fast, c.value) << c.text;
            EXPECT_EQ(portable, c.value) << c.text;
        }
    }
}

}  // namespace
