/*
 * Tests reading and writing of localization tables on texts in memory, without an engine or files.
 * The tests settle three outcomes: a sound text gives groups and items in file order, a text that
 * is no table is refused with a reason, and a table with malformed entries is accepted with
 * warnings and blanks in their places. The last test sends a table through WriteLocalization and
 * back through ParseLocalization.
 */
#include <gtest/gtest.h>

#include "game/localization/localization_table.hpp"

namespace {

using ozla::Localization;
using ozla::ParseLocalization;

TEST(LocalizationTable, ParsesGroupsAndItemsInFileOrderIgnoringOtherMembers) {
    const std::string text = "\xEF\xBB\xBF"  // editors like to add a byte-order mark
                             R"({"version": 3, "data": [
        {"name": "menu", "comment": "ignored", "items": [{"key": "a", "value": "Á", "note": 1}, {"key": "b", "value": ""}]},
        {"name": "empty", "items": []}]})";
    Localization table;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ParseLocalization(text, table, nullptr, &warnings));
    // Unknown members such as "version" or "note" are skipped without a warning, so extra data for
    // translators doesn't make a table count as damaged.
    EXPECT_TRUE(warnings.empty());
    ASSERT_EQ(table.data.size(), 2u);
    EXPECT_EQ(table.data[0].name, "menu");
    ASSERT_EQ(table.data[0].items.size(), 2u);
    EXPECT_EQ(table.data[0].items[0].key, "a");
    EXPECT_EQ(table.data[0].items[0].value, "Á");
    EXPECT_EQ(table.data[0].items[1].value, "");
    // A group without items still takes its place, as leaving it out would shift the number of
    // every group behind it.
    EXPECT_TRUE(table.data[1].items.empty());
}

TEST(LocalizationTable, RefusesTextsThatAreNoTableAndLeavesTheOutputAlone) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The first four texts fail as JSON, the other three are valid JSON of the wrong shape. Member
    // names are case-sensitive, so "Data" counts as having no "data".
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"data\": [", "not valid JSON"},
        {"{\"data\": [{\"name\": \"x\", \"items\": []}]} trailing", "not valid JSON"},
        {"{\"data\": [\"\xC3\x28\"]}", "not valid JSON"},  // broken UTF-8
        {"[1, 2]", "top level"},
        {"{\"Data\": []}", "no \"data\""},
        {"{\"data\": {\"name\": \"x\"}}", "not an array"},
    };
    for (const Case& c : cases) {
        Localization table;
        // A group put in beforehand shows that a refused text neither clears nor partly fills the
        // output.
        table.data.emplace_back("kept");
        std::string why;
        EXPECT_FALSE(ParseLocalization(c.text, table, &why)) << c.text;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << " -> " << why;
        ASSERT_EQ(table.data.size(), 1u);
        EXPECT_EQ(table.data[0].name, "kept");
    }
}

// Labels address texts by group and item number, so a bad entry becomes a blank instead of being
// dropped. If 42 were left out, "last" would move from item 4 to item 3.
TEST(LocalizationTable, MalformedEntriesKeepTheirPositionsSoLaterNumbersStayRight) {
    const std::string text = R"({"data": [
        7,
        {"name": 5, "items": "nope"},
        {"name": "texts", "items": [
            {"key": "first", "value": "one"},
            42,
            {"key": 1, "value": "two"},
            {"key": "third", "value": ["three"]},
            {"key": "last", "value": "four"}]}]})";
    Localization table;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ParseLocalization(text, table, nullptr, &warnings));
    ASSERT_EQ(table.data.size(), 3u);
    EXPECT_TRUE(table.data[0].items.empty());
    EXPECT_TRUE(table.data[1].items.empty());
    const auto& items = table.data[2].items;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[1].key, "");
    EXPECT_EQ(items[2].key, "");
    // Key and value are judged separately: a key that is no string is blanked, but its good value
    // "two" stays reachable by position.
    EXPECT_EQ(items[2].value, "two");
    EXPECT_EQ(items[3].key, "third");
    EXPECT_EQ(items[3].value, "");
    EXPECT_EQ(items[4].value, "four");
    EXPECT_EQ(warnings.size(), 5u);  // group 0, group 1's items, item 1, item 2's key, item 3's value
}

TEST(LocalizationTable, WrittenTablesReadBackUnchanged) {
    Localization table;
    table.data.emplace_back("g0");
    // Quotes, a line break and characters outside ASCII have to survive both escaping and reading
    // back.
    table.data[0].items.emplace_back("quote", "say \"hi\"\nnew line \u00a0 ß ç · …");
    // An item with empty key and value, and below it a group without items, must be written too,
    // or positions would change on reading back.
    table.data[0].items.emplace_back("", "");
    table.data.emplace_back("g1");
    Localization back;
    ASSERT_TRUE(ParseLocalization(ozla::WriteLocalization(table), back));
    ASSERT_EQ(back.data.size(), 2u);
    ASSERT_EQ(back.data[0].items.size(), 2u);
    EXPECT_EQ(back.data[0].items[0].value, table.data[0].items[0].value);
    EXPECT_EQ(back.data[1].name, "g1");
}

}  // namespace
