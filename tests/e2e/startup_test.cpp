// The `inkforge` command from start-up to the menu: what it writes to the data folder, how it
// treats a broken save file and a missing layout, and the analytics of the first touch.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "e2e/run_inkforge.hpp"
#include "game/support/game_fixture.hpp"

namespace ink {
namespace {

using e2e::CountLines;
using e2e::RunInkforge;

// `extra` goes last on the command line. The data folder belongs to the caller and must outlive
// the run, since the tests look into it afterwards.
std::string Headless(const test::TempFolder& data, const std::string& extra = "") {
  return "--headless --frames 60 --data-dir " + data.Path().string() + " " + extra;
}

TEST(Startup, ReachesTheMenuAndWritesNothing) {
  test::TempFolder data;
  const auto r = RunInkforge(Headless(data));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("[warning]"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
  // Without a touch there is neither a save nor an analytics file. RunInkforge keeps the captured
  // standard error in a folder of its own, so it does not disturb this check.
  EXPECT_TRUE(std::filesystem::is_empty(data.Path()));
}

TEST(Startup, ABrokenSaveFileIsKeptAsideWithOneWarning) {
  test::TempFolder data;
  test::WriteText(data.Path() / "inkforge.dat", "{\"level\":");
  const auto r = RunInkforge(Headless(data));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(CountLines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("[warning] save file " + (data / "inkforge.dat")), std::string::npos)
      << r.err;
  // The same bytes under the new name and nothing under the old one: the file was moved aside, not
  // repaired or replaced by a fresh save.
  EXPECT_EQ(test::ReadText(data.Path() / "inkforge.dat.bad"), "{\"level\":");
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "inkforge.dat"));
}

// Save files that once stopped every start (a crash, an exit, a hang, memory run out): each is
// kept aside with one warning, this start reaches the menu and the next one starts clean.
TEST(Startup, SaveFilesThatCannotBePlayedDoNotStopTheNextStarts) {
  // The NUL case passes its length, 10 = 2 + 1 + 7, because the string would otherwise end at the
  // NUL and be a plain {}. The nested arrays are balanced, so only their depth is unusual. Opening
  // a FIFO to read waits for a writer, and /dev/zero never ends, so neither can simply be read to
  // its end.
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"a negative level",
       [](const std::string& path) { test::WriteText(path, R"({"level":-1})"); }},
      {"text after a NUL byte",
       [](const std::string& path) { test::WriteText(path, std::string("{}\0garbage", 10)); }},
      {"arrays nested 100,000 deep",
       [](const std::string& path) {
         test::WriteText(path,
                         R"({"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}");
       }},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
      {"a link to /dev/zero",
       [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder data;
    const std::string path = data / "inkforge.dat";
    c.make(path);
    const auto first = RunInkforge(Headless(data));
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(CountLines(first.err), 1) << first.err;
    EXPECT_NE(first.err.find("[warning] save file " + path), std::string::npos) << first.err;
    // symlink_status looks at the entry itself and does not follow it, so for the link this checks
    // that the link was moved, not that /dev/zero exists.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".bad")));
    // Uses the same data folder on purpose: silence on standard error shows that the file set
    // aside is not picked up again.
    const auto second = RunInkforge(Headless(data));
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err, "");
  }
}

TEST(Startup, AMissingTestLayoutEndsTheRunWithOneLineNamingIt) {
  test::TempFolder data;
  const auto r = RunInkforge(Headless(data, "--test-level 5"));
  EXPECT_NE(r.exitCode, 0);
  EXPECT_EQ(CountLines(r.err), 1) << r.err;
  // The layout is named in quotes and without its .json extension.
  EXPECT_NE(r.err.find("\"Levels/Level5\""), std::string::npos) << r.err;
}

TEST(Startup, OneTapOnTheMenuReportsOneLevelStart) {
  test::TempFolder data;
  // The script lies in the data folder too, so this test checks single files there and not whether
  // the folder is empty.
  const std::string script = data / "tap.jsonl";
  // Press and release fall on frames 10 and 14, well within the 60 frames that Headless asks for.
  test::WriteText(script,
                  "{\"frame\":10,\"event\":\"press\",\"x\":270,\"y\":700}\n"
                  "{\"frame\":14,\"event\":\"release\",\"x\":270,\"y\":700}\n");
  const auto r = RunInkforge(Headless(data, "--input " + script));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Comparing the whole list also rules out a second start event or any other line. Starting a
  // level must not write a save either.
  EXPECT_EQ(test::ReadLines(data.Path() / "analytics.jsonl"),
            std::vector<std::string>{R"({"status":"start","progression":["0.1.0","00000"]})"});
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "inkforge.dat"));
}

}  // namespace
}  // namespace ink
