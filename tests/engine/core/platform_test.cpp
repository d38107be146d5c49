/*
 * Tests the services around the engine core against temporary folders: file access by path and
 * URL, atomic writes, folders kept in memory, asset path building, the JSON statistics sink, log
 * escaping, and fitting a window to a screen area. The in-memory test runs one sequence of calls
 * on a disk folder and on a kept folder and compares the two lists of answers. That mode is
 * switched through static FileSystem functions, so a test that turns it on has to end it again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"
#include "engine/platform/statistics.hpp"
#include "engine/platform/window_fit.hpp"
#include "support/temp_dir.hpp"

using namespace engine;

TEST(FileSystemTest, WholeFilesByPathAndUrl) {
    ozla_test::TempDir dir;
    const std::string nested = dir.File("a/b");
    ASSERT_TRUE(FileSystem::CreateDirectories(nested));
    const std::string file = nested + "/x.bin";
    // The explicit length keeps the zero byte and what follows it; built from the literal alone,
    // the string would end after "one". Reading it back proves that files are handled as bytes and
    // not as C strings.
    const std::string bytes("one\0two", 7);
    ASSERT_TRUE(FileSystem::WriteFile(file, bytes));
    EXPECT_EQ(FileSystem::ReadFile(file), bytes);
    EXPECT_EQ(FileSystem::ReadFile("file://" + file), bytes);
    EXPECT_EQ(FileSystem::ReadFile("jar:file://x!assets/y"), std::nullopt);  // phone-only form: not a desktop path

    ASSERT_TRUE(FileSystem::WriteFileAtomic(file, "replaced"));
    EXPECT_EQ(FileSystem::ReadFile(file), "replaced");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(nested), {}), 1);  // the temporary is renamed away
    EXPECT_TRUE(FileSystem::DeleteFile(file));
    EXPECT_FALSE(FileSystem::Exists(file));
    EXPECT_EQ(FileSystem::ReadFile(file), std::nullopt);
    // An atomic write doesn't create missing folders; the caller has to make them first, as
    // CreateDirectories does at the top of this test.
    EXPECT_FALSE(FileSystem::WriteFileAtomic(dir.File("missing/dir/x"), "y"));
}

TEST(FileSystemTest, AtomicWritesGoThroughLinksKeepToTheirOwnTemporaryAndSayWhyTheyFail) {
    namespace fs = std::filesystem;
    ozla_test::TempDir dir;
    ASSERT_TRUE(FileSystem::WriteFile(dir.File("real.txt"), "old"));
    fs::create_symlink(dir.File("real.txt"), dir.File("absolute-link"));
    // A relative target counts from the link's own folder and not from the working directory, so
    // the writer has to resolve it that way to reach real.txt.
    fs::create_symlink("real.txt", dir.File("relative-link"));
    // Points at a file that doesn't exist yet. Writing through it must create later.txt and leave
    // the link in place.
    fs::create_symlink("later.txt", dir.File("dangling-link"));
    for (const char* link : {"absolute-link", "relative-link", "dangling-link"}) {
        SCOPED_TRACE(link);
        ASSERT_TRUE(FileSystem::WriteFileAtomic(dir.File(link), std::string("new through ") + link));
        // Renaming a temporary onto the link's own path would replace the link with a plain file,
        // so the write has to find the target first.
        EXPECT_TRUE(fs::is_symlink(dir.File(link))) << "the link stays a link";
        EXPECT_EQ(FileSystem::ReadFile(dir.File(link)), std::string("new through ") + link);
    }
    EXPECT_EQ(FileSystem::ReadFile(dir.File("later.txt")), "new through dangling-link");

    // Another writer's temporary next to the target is none of this write's business.
    ASSERT_TRUE(FileSystem::WriteFile(dir.File("save.tmp"), "other writer"));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir.File("save"), "mine"));
    EXPECT_EQ(FileSystem::ReadFile(dir.File("save.tmp")), "other writer");
    EXPECT_EQ(FileSystem::ReadFile(dir.File("save")), "mine");

    ASSERT_TRUE(FileSystem::CreateDirectories(dir.File("folder")));
    const std::pair<std::string, const char*> failures[] = {
        {dir.File("folder"), "folder is in the way"},
        {dir.File("missing/dir/x"), "No such file or directory"},
    };
    for (const auto& [path, reason] : failures) {
        std::string why;
        EXPECT_FALSE(FileSystem::WriteFileAtomic(path, "y", &why));
        // Searches for part of the message, so the text around the reason may change without
        // breaking the test.
        EXPECT_NE(why.find(reason), std::string::npos) << why;
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
    // The eight are real.txt, the three links, later.txt, save.tmp, save and folder. A temporary
    // left by any write above, including the two that failed, would raise the count unless it lay
    // elsewhere.
    EXPECT_EQ(entries, 8u) << "no temporary is left behind";
}

// A folder kept in memory answers every call as a real folder that started empty does, and nothing of it
// reaches the disk.
TEST(FileSystemTest, AFolderKeptInMemoryAnswersAsARealOneAndNeverReachesTheDisk) {
    ozla_test::TempDir disk;
    const std::string memory = disk.File("in-memory");
    // Each call depends on the state left by the ones before, and the answers are compared by
    // position, so moving or inserting a step changes what the later ones test. Paths are built
    // from _root, which leaves the folder as the one difference between the two runs.
    auto script = [](const std::string& _root) {
        const auto at = [&](const char* _p) { return _root + "/" + _p; };
        // The brackets keep an empty file, "[]", apart from a missing one, "none".
        const auto read = [](const std::optional<std::string>& _t) { return _t ? "[" + *_t + "]" : std::string("none"); };
        std::vector<std::string> answers;
        const auto say = [&](bool _b) { answers.push_back(_b ? "true" : "false"); };
        say(FileSystem::IsDirectory(_root));
        say(FileSystem::Exists(at("a")));
        // Asked before folder a exists; the same path is written again once CreateDirectories has
        // made it.
        say(FileSystem::WriteFile(at("a/x"), "no folder yet"));
        say(FileSystem::CreateDirectories(at("a/b")));
        say(FileSystem::IsDirectory(at("a")));
        say(FileSystem::WriteFile(at("a/x"), "one"));
        say(FileSystem::WriteFileAtomic(at("a/x"), "two"));
        answers.push_back(read(FileSystem::ReadFile(at("a/x"))));
        answers.push_back(read(FileSystem::ReadFile("file://" + at("a/x"))));
        answers.push_back(read(FileSystem::ReadFile(at("a/b"))));  // a folder is no file
        answers.push_back(read(FileSystem::ReadFile(at("a/none"))));
        say(FileSystem::WriteFileAtomic(at("a/b"), "folder in the way"));
        say(FileSystem::WriteFileAtomic(at("a/missing/x"), "no folder"));
        say(FileSystem::CreateDirectories(at("a/x/c")));  // a file is in the way
        say(FileSystem::AppendFile(at("a/log"), "1\n"));
        say(FileSystem::AppendFile(at("a/log"), "2\n"));
        answers.push_back(read(FileSystem::ReadFile(at("a/log"))));
        say(FileSystem::Rename(at("a/x"), at("a/b")));  // onto a folder
        say(FileSystem::Rename(at("a/x"), at("a/log")));  // onto a file: replaces it
        answers.push_back(read(FileSystem::ReadFile(at("a/log"))));
        say(FileSystem::Exists(at("a/x")));
        say(FileSystem::WriteFile(at("a/b/y"), "inside"));
        say(FileSystem::DeleteFile(at("a/b")));  // not empty
        say(FileSystem::Rename(at("a/b"), at("c")));  // a folder with what it holds
        answers.push_back(read(FileSystem::ReadFile(at("c/y"))));
        say(FileSystem::Exists(at("a/b/y")));
        say(FileSystem::DeleteFile(at("c/y")));
        // The folder became empty with the line above, unlike a/b earlier. The repeated call then
        // meets a path that is already gone.
        say(FileSystem::DeleteFile(at("c")));
        say(FileSystem::DeleteFile(at("c")));
        say(FileSystem::Exists(at("c")));
        return answers;
    };
    // The disk run supplies the expected answers, so no list is written out here and the kept
    // folder is held to whatever the real file system does.
    const std::vector<std::string> real = script(disk.path());
    FileSystem::KeepInMemory(memory);
    const std::vector<std::string> kept = script(memory);
    FileSystem::KeepInMemory("");
    EXPECT_EQ(kept, real);
    // Asks std::filesystem directly, because it knows nothing of kept folders and reports only
    // what is on the disk.
    EXPECT_FALSE(std::filesystem::exists(memory)) << "the kept folder reached the disk";
    EXPECT_FALSE(FileSystem::Exists(memory + "/a/log")) << "ending it forgets its files";

    // The statistics sink writes through it too.
    FileSystem::KeepInMemory(memory);
    EXPECT_TRUE(JsonLinesStatistics(memory + "/stats.jsonl").CustomEvent("Exit", {}));
    EXPECT_NE(FileSystem::ReadFile(memory + "/stats.jsonl").value_or("").find("\"Exit\""), std::string::npos);
    FileSystem::KeepInMemory("");
    EXPECT_FALSE(std::filesystem::exists(memory));
}

TEST(FileSystemTest, AssetPathsAreUnderTheAssetFolder) {
    ozla_test::TempDir dir;
    // The trailing slash is dropped from the stored path, so joining "scenes/a.json" gives one
    // slash and not two.
    FileSystem fs("/opt/ozla/assets/", dir.path());
    EXPECT_EQ(fs.assetPath(), "/opt/ozla/assets");
    EXPECT_EQ(fs.AssetFile("scenes/a.json"), "/opt/ozla/assets/scenes/a.json");
    // An absolute path comes back unchanged, without the asset folder in front.
    EXPECT_EQ(fs.AssetFile("/abs/b.json"), "/abs/b.json");
    EXPECT_EQ(fs.dataPath(), dir.path());
}

TEST(FileSystemTest, RelativeFoldersAreMadeAbsoluteSoBuiltPathsResolveOnce) {
    ozla_test::TempDir assets, data;
    ASSERT_TRUE(FileSystem::WriteFile(assets.File("a.txt"), "found"));
    // Relative to the working directory, with a leading "./" and a closing slash that the
    // constructor has to cope with.
    const std::string relative = "./" + std::filesystem::relative(assets.path()).string() + "/";
    FileSystem fs(relative, data.path());
    // AssetFile leaves absolute paths alone, so a path built from assetPath() can pass through it
    // again. With a relative folder the second pass would put the folder in front twice.
    EXPECT_TRUE(std::filesystem::path(fs.assetPath()).is_absolute()) << fs.assetPath();
    // Both sides are made canonical because the same folder may be spelled differently, for
    // instance through a symbolic link.
    EXPECT_EQ(std::filesystem::canonical(fs.assetPath()), std::filesystem::canonical(assets.path()));
    // What the sound tables do: a path under the asset folder, then looked up as an asset again.
    EXPECT_EQ(FileSystem::ReadFile(fs.AssetFile(fs.assetPath() + "/a.txt")), "found");
}

TEST(StatisticsTest, JsonLinesSinkAppendsOneEventPerLine) {
    ozla_test::TempDir dir;
    JsonLinesStatistics sink(dir.File("stats.jsonl"));
    ASSERT_TRUE(sink.CustomEvent("Level End", {{"world", 2LL}, {"deaths", 5LL}, {"feather", true}, {"name", std::string("1-3")}}));
    ASSERT_TRUE(sink.CustomEvent("Retry", {}));
    auto text = FileSystem::ReadFile(dir.File("stats.jsonl"));
    ASSERT_TRUE(text);
    const auto nl = text->find('\n');
    // Parses only up to the first newline. The rest is parsed as a single value below, where a
    // closing newline is plain whitespace but a third event would make the parser throw.
    auto first = nlohmann::json::parse(text->substr(0, nl));
    EXPECT_EQ(first["event"], "Level End");
    EXPECT_EQ(first["parameters"]["deaths"], 5);
    EXPECT_EQ(first["parameters"]["feather"], true);
    EXPECT_EQ(first["parameters"]["name"], "1-3");
    EXPECT_EQ(nlohmann::json::parse(text->substr(nl + 1))["event"], "Retry");
    EXPECT_FALSE(JsonLinesStatistics(dir.File("no/such/dir/x")).CustomEvent("Exit", {}));
}

TEST(LogTest, BytesThatAreNotTextAreShownEscaped) {
    // Newline, tab and valid UTF-8 pass through; other control bytes and malformed sequences
    // become \x followed by two hex digits. In the "cut" case two bytes of a three-byte character
    // are escaped one by one. The literal with \x9f is split in two because the "e" after it would
    // be read as another hex digit.
    const std::pair<std::string, std::string> cases[] = {
        {"plain text stays", "plain text stays"},
        {"line\nand\ttab", "line\nand\ttab"},
        {"Gr\xc3\xbc\xc3\x9f" "e \xe2\x9c\x93", "Gr\xc3\xbc\xc3\x9f" "e \xe2\x9c\x93"},
        {std::string("nul\0bell\x07 esc\x1b[2J", 17), "nul\\x00bell\\x07 esc\\x1b[2J"},
        {"png \x89PNG\r", "png \\x89PNG\\x0d"},
        {"cut \xe2\x9c", "cut \\xe2\\x9c"},
        {"overlong \xc0\xaf surrogate \xed\xa0\x80", "overlong \\xc0\\xaf surrogate \\xed\\xa0\\x80"},
    };
    for (const auto& [raw, shown] : cases) EXPECT_EQ(engine::Log::Printable(raw), shown);
    // Has to exist before the warning is logged in order to catch it.
    engine::LogCapture log;
    engine::Log::Warning("damaged: \x01\xff");
    EXPECT_TRUE(log.Contains("damaged: \\x01\\xff")) << "sinks get the escaped text too";
}

TEST(WindowFitTest, LargestSixteenByNineInsideTheArea) {
    struct Case {
        PixelRect area;
        PixelRect fit;
    } cases[] = {
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        {{0, 0, 1920, 1050}, {27, 0, 1866, 1050}},      // a taskbar takes the height: sides shrink
        {{0, 27, 2560, 1053}, {344, 27, 1872, 1053}},   // wide desktop with a top panel
        {{100, 0, 1080, 1920}, {100, 656, 1080, 607}},  // portrait: width drives
        {{0, 0, 0, 1080}, {0, 0, 0, 0}},
        {{5, 5, 1920, -1}, {5, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        // The shorter fit wins, sizes round down and the spare space is halved. For 1920x1050,
        // 1050 * 16 / 9 gives 1866 and (1920 - 1866) / 2 gives x = 27. For the portrait area, 1080
        // * 9 / 16 gives 607 and (1920 - 607) / 2 gives y = 656. An area without width or height
        // keeps its origin and gets size 0.
        const PixelRect got = LargestAspectFit(c.area, 16, 9);
        EXPECT_EQ(got, c.fit) << c.area.w << "x" << c.area.h << " gave " << got.x << "," << got.y << " " << got.w << "x" << got.h;
    }
    EXPECT_EQ(LargestAspectFit({0, 0, 100, 100}, 0, 9), (PixelRect{0, 0, 0, 0}));
    // The borders are left, top, right and bottom, and a negative one counts as 0: 1920 - 1 - 1 =
    // 1918 and 1080 - 30 = 1050, where subtracting -4 would have given 1054.
    EXPECT_EQ(InsideBorders({0, 0, 1920, 1080}, 1, 30, 1, -4), (PixelRect{1, 30, 1918, 1050}));
    // Borders wider than the area would leave 10 - 20 = -10, so the width stops at 0.
    EXPECT_EQ(InsideBorders({0, 0, 10, 10}, 20, 0, 0, 0).w, 0);
}
