// The captured mix: one buffer per frame, sounds heard from the buffer after the frame that
// started them, paused voices holding their place, and the same requests giving the same file.

#include <gtest/gtest.h>

#include "audio_fixture.hpp"

namespace ink::test {
namespace {

// The frames (buffers) in which something is heard.
std::vector<size_t> AudibleBuffers(const WavData& wav) {
  std::vector<size_t> out;
  for (size_t i = 0; i * kBufferFrames * 2 < wav.samples.size(); ++i)
    if (Audible(wav, i)) out.push_back(i);
  return out;
}

TEST(AudioCaptureTest, OneBufferPerFrameAndASoundIsHeardFromTheNextFrameOn) {
  CaptureRun run;
  run.Open();
  run.engine.RunFrames(5);
  EXPECT_NE(run.audio.Play("Short"), 0);
  run.engine.RunFrames(15);
  const WavData wav = run.Finish();
  EXPECT_EQ(wav.sampleRate, 48000);
  EXPECT_EQ(wav.channels, 2);
  ASSERT_EQ(wav.FrameCount(), 20u * kBufferFrames);
  // Started during frame 5 (after frames 0..4): 0.1 s is six buffers, from buffer 6 on.
  EXPECT_EQ(AudibleBuffers(wav), (std::vector<size_t>{6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(run.started, std::vector<std::string>{"Short"});
}

TEST(AudioCaptureTest, TheSameRequestsGiveTheSameFile) {
  auto render = [] {
    CaptureRun run;
    run.Open();
    run.engine.RunFrames(3);
    run.audio.Play("Long", {.volume = 0.5f, .pitch = 1.3f, .loop = false});
    run.engine.RunFrames(4);
    run.audio.Play("Short");
    run.engine.RunFrames(30);
    return run.Finish().samples;
  };
  const auto first = render();
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, render());
}

TEST(AudioCaptureTest, PausedVoicesAreSilentAndCarryOnWhereTheyStopped) {
  CaptureRun run;
  run.Open();
  run.audio.Play("Short");  // six buffers from buffer 1 on
  run.engine.RunFrames(3);  // buffers 1..3 come from these frames
  run.audio.PauseAll();
  run.engine.RunFrames(10);  // buffers 4..13 silent
  run.audio.ResumeAll();
  run.engine.RunFrames(10);
  const WavData wav = run.Finish();
  EXPECT_EQ(AudibleBuffers(wav), (std::vector<size_t>{1, 2, 3, 14, 15, 16}));
}

TEST(AudioCaptureTest, PitchChangesTheLengthAndLoopsLastUntilStopped) {
  CaptureRun run;
  run.Open();
  run.audio.Play("Short", {.volume = 1.0f, .pitch = 2.0f, .loop = false});  // half as long
  const Audio::Voice loop = run.audio.Play("Short", {.volume = 1.0f, .pitch = 1.0f, .loop = true});
  run.engine.RunFrames(30);
  run.audio.Stop(loop);
  run.engine.RunFrames(10);
  const WavData wav = run.Finish();
  const auto heard = AudibleBuffers(wav);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), 1u);
  EXPECT_EQ(heard.back(), 30u);  // the loop, stopped during frame 30
  // Both voices together for three buffers, then the loop alone.
  EXPECT_GT(BufferLoudness(wav, 2), 1.3 * BufferLoudness(wav, 5));
}

TEST(AudioCaptureTest, SwitchedOffEffectsAndUnknownSoundsStartNothing) {
  CaptureRun run;
  run.Open();
  std::vector<std::string> warnings;
  run.engine.GetLog().AddListener(
      [&](LogLevel, std::string_view text) { warnings.emplace_back(text); });
  EXPECT_EQ(run.audio.Play("Missing"), 0);
  EXPECT_EQ(run.audio.Play("Missing"), 0);
  run.audio.SetEffectsOn(false);
  EXPECT_EQ(run.audio.Play("Short"), 0);
  run.engine.RunFrames(10);
  EXPECT_TRUE(AudibleBuffers(run.Finish()).empty());
  EXPECT_TRUE(run.started.empty());
  ASSERT_EQ(warnings.size(), 1u);  // once per unknown sound
  EXPECT_NE(warnings[0].find("Missing"), std::string::npos);
}

TEST(AudioCaptureTest, MusicSwitchedOffIsSilentUntilSwitchedOnAgain) {
  CaptureRun run;
  run.Open();
  run.audio.PlayMusic("Long");
  run.engine.RunFrames(10);
  run.audio.SetMusicOn(false);
  run.engine.RunFrames(10);
  run.audio.SetMusicOn(true);
  run.engine.RunFrames(10);
  const WavData wav = run.Finish();
  const auto heard = AudibleBuffers(wav);
  // Silent while switched off (frames 10..19, heard one buffer later), and on again after.
  for (size_t i = 11; i <= 20; ++i) EXPECT_FALSE(Audible(wav, i)) << i;
  EXPECT_TRUE(Audible(wav, 5));
  EXPECT_TRUE(Audible(wav, 25));
  EXPECT_EQ(run.started, std::vector<std::string>{"Long"});
}

TEST(AudioCaptureTest, ABrokenSoundFileIsLeftOutWithAWarningNamingIt) {
  CaptureRun run;
  test::WriteText(run.folder / "Sounds/Broken.wav", "RIFF, but nothing after it");
  std::vector<std::string> warnings;
  const int listener =
      log::AddListener([&](LogLevel, std::string_view text) { warnings.emplace_back(text); });
  run.Open();
  log::RemoveListener(listener);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Broken.wav"), std::string::npos) << warnings[0];
  EXPECT_EQ(run.audio.SoundNames(), (std::vector<std::string>{"Long", "Short"}));
  EXPECT_NE(run.audio.Play("Short"), 0);
  run.engine.RunFrames(3);
  EXPECT_TRUE(Audible(run.Finish(), 2));
}

TEST(AudioCaptureTest, AnUnwritableCaptureFileIsRefusedWithItsName) {
  CaptureRun run;
  std::string error;
  EXPECT_FALSE(run.audio.Open({.soundsFolder = run.folder / "Sounds",
                               .captureFile = run.folder / "no/such/folder/mix.wav",
                               .sampleRate = 48000,
                               .bufferFrames = kBufferFrames},
                              &error));
  EXPECT_NE(error.find("no/such/folder/mix.wav"), std::string::npos) << error;
  EXPECT_FALSE(run.audio.IsOpen());
}

}  // namespace
}  // namespace ink::test
