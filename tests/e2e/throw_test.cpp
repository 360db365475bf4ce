// A whole throw in the real game: headless, a menu tap and a drawn stroke from a pointer script,
// on a short range whose only enemy stands ahead of the character. The character walks, takes
// the weapon, aims and throws it, and the weapon breaks on the enemy.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_inkforge.hpp"

namespace ink::e2e {
namespace {

const std::filesystem::path kSource = INKFORGE_SOURCE_DIR;
constexpr int kRangeLayout = 7;

struct Traced {
  long long frame = -1;
  std::string event, object;
};

std::vector<Traced> GameEvents(const std::string& file) {
  std::vector<Traced> out;
  for (const std::string& line : test::ReadLines(file)) {
    const auto j = nlohmann::json::parse(line);
    if (!j.contains("event")) continue;
    out.push_back(
        {j["frame"].get<long long>(), j["event"].get<std::string>(), j.value("object", "")});
  }
  return out;
}

long long FirstFrame(const std::vector<Traced>& events, const std::string& name) {
  for (const Traced& e : events)
    if (e.event == name) return e.frame;
  return -1;
}

TEST(ThrowTest, TheDrawnWeaponIsThrownAtTheEnemyAheadAndBreaksOnIt) {
  const test::TempFolder dir;
  // The game's content with one more layout: a straight range with a single enemy 10 m ahead.
  const std::filesystem::path content = dir.Path() / "content";
  std::filesystem::copy(kSource / "content", content, std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(kSource / "tests/e2e/throw_range_layout.json",
                             content / "Levels" / fmt::format("Level{}.json", kRangeLayout));

  const RunResult r = RunInkforge(fmt::format(
      "--headless --frames 300 --content {} --test-level {} --data-dir {} --input {} --trace {}",
      content.string(), kRangeLayout, dir / "data",
      (kSource / "tests/e2e/draw_weapon.jsonl").string(), dir / "trace.jsonl"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<Traced> events = GameEvents(dir / "trace.jsonl");

  const long long ready = FirstFrame(events, "onWeaponReadyEvent");
  const long long thrown = FirstFrame(events, "onThrowCompleteEvent");
  const long long broken = FirstFrame(events, "onFractureEvent");
  ASSERT_GE(ready, 0) << "no weapon was built from the stroke";
  ASSERT_GT(thrown, ready) << "the held weapon was never thrown";
  // Half a second of aiming at least, then the throw clip up to its release frame.
  EXPECT_GE(thrown - ready, 30);
  ASSERT_GT(broken, thrown) << "the thrown weapon never struck the enemy";
  // Straight at it: 50 m/s over the few metres between them.
  EXPECT_LE(broken - thrown, 30);
  int throws = 0;
  for (const Traced& e : events) throws += e.event == "onThrowCompleteEvent";
  EXPECT_EQ(throws, 1);
}

}  // namespace
}  // namespace ink::e2e
