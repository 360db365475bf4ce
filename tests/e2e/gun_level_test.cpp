// Test layout 100 played headless: the player walks into the wave, the ally's gun fires at its
// enemies until every one is dead, and the wave's completion opens the cage. Nobody draws, so
// every kill is the gun's.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "run_inkforge.hpp"

namespace ink::e2e {
namespace {

struct Traced {
  long long frame;
  std::string event;  // the event's name, or empty for a log line
  std::string object;
  std::string text;  // the log line's text
};

std::vector<Traced> ReadTrace(const std::string& file) {
  std::vector<Traced> out;
  for (const std::string& line : test::ReadLines(file)) {
    const nlohmann::json j = nlohmann::json::parse(line);
    out.push_back(
        {j.value("frame", -1LL), j.value("event", ""), j.value("object", ""), j.value("text", "")});
  }
  return out;
}

// The frame of the first line matching, or -1.
long long FirstFrame(const std::vector<Traced>& trace,
                     const std::function<bool(const Traced&)>& f) {
  for (const Traced& t : trace)
    if (f(t)) return t.frame;
  return -1;
}

int Count(const std::vector<Traced>& trace, const std::function<bool(const Traced&)>& f) {
  int n = 0;
  for (const Traced& t : trace) n += f(t) ? 1 : 0;
  return n;
}

TEST(GunLevel, TheAllysGunClearsTheWaveAndTheCageOpens) {
  const test::TempFolder dir;
  const std::string script = dir / "tap.jsonl";
  test::WriteText(script,
                  "{\"frame\":5,\"event\":\"press\",\"x\":270,\"y\":700}\n"
                  "{\"frame\":7,\"event\":\"release\",\"x\":270,\"y\":700}\n");
  const std::string traceFile = dir / "trace.jsonl";
  const RunResult r = RunInkforge(
      fmt::format("--headless --test-level 100 --seconds 10 --data-dir {} --input {} --trace {}",
                  dir / "data", script, traceFile));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("[warning]"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
  const std::vector<Traced> trace = ReadTrace(traceFile);

  const auto event = [](const char* name) {
    return [name](const Traced& t) { return t.event == name; };
  };
  const long long activated = FirstFrame(trace, event("onWaveActivateEvent"));
  const long long firstBullet = FirstFrame(trace, event("buleltHitEvent"));
  const long long firstKill = FirstFrame(trace, event("onEnemyKilledEvent"));
  const long long complete = FirstFrame(trace, event("onWaveCompleteEvent"));
  const long long opened =
      FirstFrame(trace, [](const Traced& t) { return t.text == "cage opened: Cage"; });
  ASSERT_GE(activated, 0) << "the player walked into the wave";
  ASSERT_GE(firstBullet, activated) << "the wave's activation started the fire";
  ASSERT_GE(firstKill, firstBullet) << "bullets killed the wave's enemies";
  EXPECT_EQ(Count(trace, event("onEnemyKilledEvent")), 5);
  ASSERT_GE(complete, firstKill);
  EXPECT_EQ(Count(trace, event("onWaveCompleteEvent")), 1);
  EXPECT_EQ(opened, complete) << "the cage opens with the wave's completion";
  // The fire stops with the wave: the last bullets come back within their half second.
  long long lastBullet = -1;
  for (const Traced& t : trace)
    if (t.event == "buleltHitEvent") lastBullet = t.frame;
  EXPECT_LE(lastBullet, complete + 40);
}

}  // namespace
}  // namespace ink::e2e
