// --trace numbers frames as pointer scripts do, so a line of the trace can be matched with the
// script line that caused it.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "run_inkforge.hpp"

namespace ink::e2e {
namespace {

std::vector<nlohmann::json> TraceLines(const std::string& file) {
  std::vector<nlohmann::json> lines;
  for (const std::string& line : test::ReadLines(file))
    lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(TraceTest, APressAtScriptFrameNIsTracedAtFrameN) {
  for (const long long pressFrame : {0LL, 1LL, 10LL, 37LL}) {
    SCOPED_TRACE(pressFrame);
    const test::TempFolder dir;
    const std::string script = dir / "tap.jsonl";
    test::WriteText(script,
                    fmt::format("{{\"frame\":{},\"event\":\"press\",\"x\":270,\"y\":700}}\n"
                                "{{\"frame\":{},\"event\":\"release\",\"x\":270,\"y\":700}}\n",
                                pressFrame, pressFrame + 4));
    // A broken save file warns while the first scene loads, before any frame has run.
    test::WriteText(dir / "data/inkforge.dat", "{");
    const RunResult r =
        RunInkforge(fmt::format("--headless --frames {} --data-dir {} --input {} --trace {}",
                                pressFrame + 10, dir / "data", script, dir / "trace.jsonl"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = TraceLines(dir / "trace.jsonl");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().value("log", ""), "warning") << lines.front();
    EXPECT_EQ(lines.front()["frame"], 0) << lines.front();
    int presses = 0;
    for (const auto& line : lines) {
      if (line.value("event", "") != "onStartDrawing") continue;
      ++presses;
      EXPECT_EQ(line["frame"], pressFrame) << line;
      // Game time at the start of frame N is N frame times.
      EXPECT_NEAR(line["time"].get<double>(), static_cast<double>(pressFrame) / 60.0, 1e-6) << line;
    }
    EXPECT_EQ(presses, 1);
  }
}

}  // namespace
}  // namespace ink::e2e
