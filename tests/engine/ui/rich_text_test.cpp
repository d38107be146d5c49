#include <gtest/gtest.h>

#include "engine/ui/rich_text.hpp"

using namespace engine;

TEST(RichText, TagsStyleSpansAndAnythingElseStaysText) {
    struct Case {
        const char* in;
        bool tags;
        std::vector<std::string> texts;
    } cases[] = {
        {"plain text", false, {"plain text"}},
        {"a <b>bold</b> word", true, {"a ", "bold", " word"}},
        {"<i>lean <b>both</b></i>", true, {"lean ", "both"}},
        {"<color=#ff000080>red</color> and <color=yellow>sun</color>", true, {"red", " and ", "sun"}},
        {"<size=60>big</size>", true, {"big"}},
        {"1 < 2 and <unknown> </b> <color=#zz0000>x", false, {"1 < 2 and <unknown> </b> <color=#zz0000>x"}},
        {"<b>never closed", true, {"never closed"}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<RichSpan> spans;
        EXPECT_EQ(ParseRichText(c.in, spans), c.tags) << c.in;
        std::vector<std::string> texts;
        for (const auto& s : spans) texts.push_back(s.text);
        EXPECT_EQ(texts, c.texts) << c.in;
    }
    std::vector<RichSpan> spans;
    ParseRichText("<i>lean <b>both</b></i><color=#ff000080>red</color>", spans);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_TRUE(spans[0].italic);
    EXPECT_FALSE(spans[0].bold);
    EXPECT_TRUE(spans[1].italic && spans[1].bold);
    EXPECT_TRUE(spans[2].hasColor);
    EXPECT_FALSE(spans[2].italic) << "closed before";
    EXPECT_NEAR(spans[2].color.r, 1.f, 1e-4f);
    EXPECT_NEAR(spans[2].color.a, 128.f / 255.f, 1e-4f);
}
