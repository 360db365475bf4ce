// --audio-out: the mix of a headless run as a WAV file, one frame's buffer after another, with
// every sound started in the trace; pausing through app events stops game time and sound, and a
// tap carries on from the same state.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/wav_file.hpp"
#include "run_inkforge.hpp"

namespace ink::e2e {
namespace {

constexpr size_t kSamplesPerFrame = 800 * 2;  // 48 kHz stereo at 60 frames per second

const std::string kStroke = std::string(INKFORGE_SOURCE_DIR) + "/tests/e2e/draw_weapon.jsonl";

std::vector<nlohmann::json> TraceLines(const std::string& file) {
  std::vector<nlohmann::json> lines;
  for (const std::string& line : test::ReadLines(file))
    lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// The frame of the first trace line with `key` equal to `value`; -1 when there is none.
long long FrameOf(const std::vector<nlohmann::json>& trace, const char* key, const char* value) {
  for (const auto& line : trace)
    if (line.value(key, "") == value) return line["frame"].get<long long>();
  return -1;
}

// The root mean square of one frame's samples, 0..32768.
double FrameLoudness(const WavData& wav, long long frame) {
  double sum = 0;
  const size_t begin = static_cast<size_t>(frame) * kSamplesPerFrame;
  for (size_t i = begin; i < begin + kSamplesPerFrame && i < wav.samples.size(); ++i)
    sum += static_cast<double>(wav.samples[i]) * wav.samples[i];
  return std::sqrt(sum / kSamplesPerFrame);
}

bool FrameAudible(const WavData& wav, long long frame) {
  return FrameLoudness(wav, frame) > 30.0;
}

struct AudioRun {
  test::TempFolder dir;
  RunResult result;
  std::vector<nlohmann::json> trace;
  WavData wav;

  // `settings`: the text of settings.json in the data folder, if any; `options`: more of the
  // command line (a level and a seed).
  AudioRun(const std::string& script, long long frames, const std::string& settings = {},
           const std::string& options = {}) {
    if (!settings.empty()) test::WriteText(dir / "data/settings.json", settings);
    result = RunInkforge(
        fmt::format("--headless --frames {} --data-dir {} --input {} --trace {} --audio-out {} {}",
                    frames, dir / "data", script, dir / "trace.jsonl", dir / "mix.wav", options));
    trace = TraceLines(dir / "trace.jsonl");
    std::string error;
    if (auto read = ReadWav(dir / "mix.wav", &error)) wav = std::move(*read);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(error.empty()) << error;
  }
};

TEST(AudioOutTest, TheStrokesSoundsStartWithTheirEventsAndAreHeardFromTheNextFrame) {
  const AudioRun run(kStroke, 200, R"({"music":false})");
  ASSERT_EQ(run.wav.samples.size(), 200 * kSamplesPerFrame);
  struct Expected {
    const char* sound;
    const char* event;
  };
  for (const Expected& e :
       {Expected{"Draw", "onStartDrawing"}, Expected{"WeaponReady", "onWeaponReadyEvent"}}) {
    SCOPED_TRACE(e.sound);
    const long long frame = FrameOf(run.trace, "event", e.event);
    ASSERT_GE(frame, 0);
    EXPECT_EQ(FrameOf(run.trace, "sound", e.sound), frame);
    EXPECT_TRUE(FrameAudible(run.wav, frame + 1));
  }
  // Nothing before the first sound: the menu's tap is no button, and the music is off.
  const long long first = FrameOf(run.trace, "sound", "Draw");
  for (long long f = 0; f <= first; ++f) ASSERT_FALSE(FrameAudible(run.wav, f)) << f;
}

TEST(AudioOutTest, TheSameSeedAndScriptWriteTheSameMix) {
  const AudioRun first(kStroke, 180);
  const AudioRun second(kStroke, 180);
  EXPECT_FALSE(first.wav.samples.empty());
  EXPECT_TRUE(first.wav.samples == second.wav.samples);
}

// The frames of every trace line with `key` equal to `value`, in order.
std::vector<long long> FramesOf(const std::vector<nlohmann::json>& trace, const char* key,
                                const char* value) {
  std::vector<long long> frames;
  for (const auto& line : trace)
    if (line.value(key, "") == value) frames.push_back(line["frame"].get<long long>());
  return frames;
}

// The vibration pulses of a trace: frame and length in milliseconds.
std::vector<std::pair<long long, int>> PulsesOf(const std::vector<nlohmann::json>& trace) {
  std::vector<std::pair<long long, int>> pulses;
  for (const auto& line : trace)
    if (line.contains("vibration"))
      pulses.emplace_back(line["frame"].get<long long>(), line["vibration"].get<int>());
  return pulses;
}

// `frames` in order, each frame once: what plays at most once a frame.
std::vector<long long> Once(std::vector<long long> frames) {
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  return frames;
}

// One pulse of `milliseconds` in each of `frames` (at most one a frame).
std::vector<std::pair<long long, int>> PulsesAt(const std::vector<long long>& frames,
                                                int milliseconds) {
  std::vector<std::pair<long long, int>> pulses;
  for (long long frame : Once(frames)) pulses.emplace_back(frame, milliseconds);
  return pulses;
}

TEST(AudioOutTest, AWonLevelSoundsEveryThrowAndEveryDeathAsItHappens) {
  const std::string script =
      std::string(INKFORGE_SOURCE_DIR) + "/tests/e2e/level_won_drawing.jsonl";
  const AudioRun run(script, 1900, R"({"music":false})", "--test-level 0 --seed 1");
  struct Expected {
    const char* sound;
    const char* event;
  };
  for (const Expected& e :
       {Expected{"Throw", "onWeaponThrownEvent"}, Expected{"EnemyDeathKnock", "onKnockedDownEvent"},
        Expected{"EnemyDeathLimp", "onFallLimpEvent"}}) {
    SCOPED_TRACE(e.sound);
    const std::vector<long long> raised = FramesOf(run.trace, "event", e.event);
    ASSERT_FALSE(raised.empty());
    // Several knock-downs in one frame sound once.
    EXPECT_EQ(FramesOf(run.trace, "sound", e.sound), Once(raised));
    EXPECT_TRUE(FrameAudible(run.wav, raised.front() + 1));
  }
  // A weapon leaves the hand at the throw clip's release frame.
  const std::vector<long long> released = FramesOf(run.trace, "event", "onThrowCompleteEvent");
  for (long long frame : FramesOf(run.trace, "sound", "Throw"))
    EXPECT_NE(std::find(released.begin(), released.end(), frame), released.end()) << frame;
  // A short pulse with every blast, and no long one: the player lives.
  const std::vector<long long> blasts = FramesOf(run.trace, "event", "onBlast");
  ASSERT_FALSE(blasts.empty());
  EXPECT_EQ(PulsesOf(run.trace), PulsesAt(blasts, 40));

  // A player who never draws is caught: one long pulse as the character dies.
  const AudioRun lost(
      std::string(INKFORGE_SOURCE_DIR) + "/tests/e2e/level_lost_never_drawing.jsonl", 1200,
      R"({"music":false})", "--test-level 0 --seed 1");
  const long long death = FrameOf(lost.trace, "event", "onDeathEvent");
  ASSERT_GE(death, 0);
  EXPECT_EQ(PulsesOf(lost.trace), PulsesAt({death}, 400));
}

// A stroke that zig-zags 10 pixels a frame: moving during `moving` (first and last frame), still
// in between, released at `release`; after the menu's tap.
std::string ZigZagStroke(long long press,
                         const std::vector<std::pair<long long, long long>>& moving,
                         long long release) {
  std::string text = R"({"frame":30,"event":"press","x":270,"y":300})"
                     "\n"
                     R"({"frame":32,"event":"release","x":270,"y":300})"
                     "\n";
  float x = 150.0f, step = 10.0f;
  auto line = [&](long long frame, const char* event) {
    text += fmt::format(R"({{"frame":{},"event":"{}","x":{},"y":760}})", frame, event, x) + "\n";
  };
  line(press, "press");
  for (const auto& [from, to] : moving) {
    for (long long f = from; f <= to; ++f) {
      if (x + step > 390.0f || x + step < 150.0f) step = -step;
      x += step;
      line(f, "move");
    }
  }
  line(release, "release");
  return text;
}

TEST(AudioOutTest, TheDrawingScratchFollowsTheMovingFingerAndFadesAsTheInkRunsOut) {
  const test::TempFolder scripts;
  const std::string script = scripts / "stroke.jsonl";
  // Moving, resting, then moving on after the ink has run out.
  test::WriteText(script, ZigZagStroke(40, {{41, 60}, {76, 105}}, 110));
  const AudioRun run(script, 140, R"({"music":false})");
  ASSERT_EQ(FramesOf(run.trace, "sound", "Draw"), FramesOf(run.trace, "event", "onStartDrawing"));
  const std::vector<long long> points = FramesOf(run.trace, "event", "onInkLeftChanged");
  ASSERT_FALSE(points.empty());
  const long long inkOut = points.back();  // the last point the ink paid for
  ASSERT_GT(inkOut, 77);
  ASSERT_LT(inkOut, 100);

  // Frames where no other sound is playing (none started in the 40 frames before).
  auto scratchOnly = [&](long long frame) {
    for (const auto& line : run.trace)
      if (line.contains("sound") && line["sound"] != "Draw" && line["frame"] <= frame &&
          line["frame"] >= frame - 40)
        return false;
    return true;
  };
  const long long hold = 7;  // the scratch's 0.1 s hold and the buffer after it
  for (long long f = 41; f <= 105; ++f) {
    if (!scratchOnly(f)) continue;
    const bool moving = (f <= 60 || f >= 77) && f <= inkOut;
    const bool resting = (f > 60 + hold && f < 76) || f > inkOut + hold;
    if (moving) {
      EXPECT_TRUE(FrameAudible(run.wav, f)) << "moving, frame " << f;
    }
    if (resting) {
      EXPECT_FALSE(FrameAudible(run.wav, f)) << "resting or out of ink, frame " << f;
    }
  }
  // Lifted: silent until the weapon is ready.
  const long long ready = FrameOf(run.trace, "sound", "WeaponReady");
  ASSERT_GT(ready, 111);
  for (long long f = 111; f <= ready; ++f) {
    if (scratchOnly(f)) {
      EXPECT_FALSE(FrameAudible(run.wav, f)) << "lifted, frame " << f;
    }
  }
  // Quieter as the ink runs out.
  auto loudness = [&](long long from, long long to) {
    double sum = 0;
    for (long long f = from; f <= to; ++f) sum += FrameLoudness(run.wav, f);
    return sum / static_cast<double>(to - from + 1);
  };
  EXPECT_GT(loudness(41, 45), 3.0 * loudness(inkOut - 3, inkOut));
}

// The stroke of draw_weapon.jsonl moved `shift` frames later, after `before` lines.
std::string ShiftedStroke(long long shift, const std::string& before) {
  std::string text = before;
  for (const std::string& line : test::ReadLines(kStroke)) {
    nlohmann::json j = nlohmann::json::parse(line);
    if (j["frame"].get<long long>() >= 60) j["frame"] = j["frame"].get<long long>() + shift;
    text += j.dump() + "\n";
  }
  return text;
}

TEST(AudioOutTest, PauseStopsGameTimeAndSoundAndATapCarriesOnFromTheSameState) {
  const test::TempFolder scripts;
  const std::string plain = scripts / "plain.jsonl";
  const std::string paused = scripts / "paused.jsonl";
  test::WriteText(plain, ShiftedStroke(0, ""));
  // Focus lost at frame 50, back at 70, and the tap that resumes at 100.
  test::WriteText(paused, ShiftedStroke(60, R"({"frame":50,"event":"focus-lost"})"
                                            "\n"
                                            R"({"frame":70,"event":"focus-gained"})"
                                            "\n"
                                            R"({"frame":100,"event":"press","x":270,"y":500})"
                                            "\n"
                                            R"({"frame":101,"event":"release","x":270,"y":500})"
                                            "\n"));
  const AudioRun a(plain, 260);
  const AudioRun b(paused, 320);

  // The music plays until the pause, is silent while paused, and plays again after the tap.
  EXPECT_TRUE(FrameAudible(b.wav, 40));
  for (long long f = 52; f <= 100; ++f) ASSERT_FALSE(FrameAudible(b.wav, f)) << f;
  EXPECT_TRUE(FrameAudible(b.wav, 110));

  // The same game after the pause: the stroke's events at the same game times, 60 frames later
  // for all but the 51 frames (50..100) in which game time stood still. Coins are left out: the
  // character walks past them at the same game time in both runs, only the stroke comes later.
  auto events = [](const std::vector<nlohmann::json>& trace, long long from) {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& line : trace)
      if (line.contains("event") && line["frame"].get<long long>() >= from &&
          line["event"] != "onCountedEvent")
        out.emplace_back(line["event"].get<std::string>(), line["time"].get<double>());
    return out;
  };
  const auto before = events(a.trace, 60);
  const auto after = events(b.trace, 120);
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(before.size(), after.size());
  const double lost = 9.0 / 60.0;  // 60 frames later, 51 of them paused
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].first, after[i].first) << i;
    EXPECT_NEAR(after[i].second - before[i].second, lost, 1e-4) << before[i].first;
  }
  EXPECT_EQ(FrameOf(b.trace, "sound", "WeaponReady"),
            FrameOf(a.trace, "sound", "WeaponReady") + 60);
}

}  // namespace
}  // namespace ink::e2e
