// The `inkforge` command from start-up to the menu: what it writes to the data folder, how it
// treats a broken save file and a missing layout, and the analytics of the first touch.

#include <gtest/gtest.h>

#include "e2e/run_inkforge.hpp"
#include "game/support/game_fixture.hpp"

namespace ink {
namespace {

using e2e::CountLines;
using e2e::RunInkforge;

std::string Headless(const test::TempFolder& data, const std::string& extra = "") {
  return "--headless --frames 60 --data-dir " + data.Path().string() + " " + extra;
}

TEST(Startup, ReachesTheMenuAndWritesNothing) {
  test::TempFolder data;
  const auto r = RunInkforge(Headless(data));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("[warning]"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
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
  EXPECT_EQ(test::ReadText(data.Path() / "inkforge.dat.bad"), "{\"level\":");
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "inkforge.dat"));
}

TEST(Startup, AMissingTestLayoutEndsTheRunWithOneLineNamingIt) {
  test::TempFolder data;
  const auto r = RunInkforge(Headless(data, "--test-level 5"));
  EXPECT_NE(r.exitCode, 0);
  EXPECT_EQ(CountLines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("\"Levels/Level5\""), std::string::npos) << r.err;
}

TEST(Startup, OneTapOnTheMenuReportsOneLevelStart) {
  test::TempFolder data;
  const std::string script = data / "tap.jsonl";
  test::WriteText(script,
                  "{\"frame\":10,\"event\":\"press\",\"x\":270,\"y\":700}\n"
                  "{\"frame\":14,\"event\":\"release\",\"x\":270,\"y\":700}\n");
  const auto r = RunInkforge(Headless(data, "--input " + script));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(test::ReadLines(data.Path() / "analytics.jsonl"),
            std::vector<std::string>{R"({"status":"start","progression":["0.1.0","00000"]})"});
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "inkforge.dat"));
}

}  // namespace
}  // namespace ink
