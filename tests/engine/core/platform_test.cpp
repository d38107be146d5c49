#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/io/file_system.hpp"
#include "engine/platform/statistics.hpp"
#include "support/temp_dir.hpp"

using namespace engine;

TEST(FileSystemTest, WholeFilesByPathAndUrl) {
    ozla_test::TempDir dir;
    const std::string nested = dir.File("a/b");
    ASSERT_TRUE(FileSystem::CreateDirectories(nested));
    const std::string file = nested + "/x.bin";
    const std::string bytes("one\0two", 7);
    ASSERT_TRUE(FileSystem::WriteFile(file, bytes));
    EXPECT_EQ(FileSystem::ReadFile(file), bytes);
    EXPECT_EQ(FileSystem::ReadFile("file://" + file), bytes);
    EXPECT_EQ(FileSystem::ReadFile("jar:file://x!assets/y"), std::nullopt);  // phone-only form: not a desktop path

    ASSERT_TRUE(FileSystem::WriteFileAtomic(file, "replaced"));
    EXPECT_EQ(FileSystem::ReadFile(file), "replaced");
    EXPECT_FALSE(FileSystem::Exists(file + ".tmp"));  // the temporary is renamed away
    EXPECT_TRUE(FileSystem::DeleteFile(file));
    EXPECT_FALSE(FileSystem::Exists(file));
    EXPECT_EQ(FileSystem::ReadFile(file), std::nullopt);
    EXPECT_FALSE(FileSystem::WriteFileAtomic(dir.File("missing/dir/x"), "y"));
}

TEST(FileSystemTest, AssetPathsAreUnderTheAssetFolder) {
    ozla_test::TempDir dir;
    FileSystem fs("/opt/ozla/assets/", dir.path());
    EXPECT_EQ(fs.assetPath(), "/opt/ozla/assets");
    EXPECT_EQ(fs.AssetFile("scenes/a.json"), "/opt/ozla/assets/scenes/a.json");
    EXPECT_EQ(fs.AssetFile("/abs/b.json"), "/abs/b.json");
    EXPECT_EQ(fs.dataPath(), dir.path());
}

TEST(StatisticsTest, JsonLinesSinkAppendsOneEventPerLine) {
    ozla_test::TempDir dir;
    JsonLinesStatistics sink(dir.File("stats.jsonl"));
    ASSERT_TRUE(sink.CustomEvent("Level End", {{"world", 2LL}, {"deaths", 5LL}, {"feather", true}, {"name", std::string("1-3")}}));
    ASSERT_TRUE(sink.CustomEvent("Retry", {}));
    auto text = FileSystem::ReadFile(dir.File("stats.jsonl"));
    ASSERT_TRUE(text);
    const auto nl = text->find('\n');
    auto first = nlohmann::json::parse(text->substr(0, nl));
    EXPECT_EQ(first["event"], "Level End");
    EXPECT_EQ(first["parameters"]["deaths"], 5);
    EXPECT_EQ(first["parameters"]["feather"], true);
    EXPECT_EQ(first["parameters"]["name"], "1-3");
    EXPECT_EQ(nlohmann::json::parse(text->substr(nl + 1))["event"], "Retry");
    EXPECT_FALSE(JsonLinesStatistics(dir.File("no/such/dir/x")).CustomEvent("Exit", {}));
}
