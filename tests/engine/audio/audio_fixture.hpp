#pragma once
// An engine whose audio renders into a capture file, one 800-sample buffer per frame, with a
// sound folder of plain tones written by the test.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/core/engine.hpp"
#include "support/temp_folder.hpp"

namespace ink::test {

inline constexpr int kBufferFrames = 800;  // 1/60 s at 48 kHz

// A sine of `seconds` at half scale, mono 22.05 kHz as the game's own sounds are.
inline WavData ToneWav(float seconds, float hz = 440.0f) {
  WavData wav{.sampleRate = 22050, .channels = 1, .samples = {}};
  const int n = static_cast<int>(std::lround(seconds * 22050.0f));
  for (int i = 0; i < n; ++i)
    wav.samples.push_back(
        static_cast<int16_t>(16000.0 * std::sin(2.0 * std::numbers::pi * hz * i / 22050.0)));
  return wav;
}

// The loudness (root mean square, 0..32768) of buffer `index` of a capture.
inline double BufferLoudness(const WavData& wav, size_t index) {
  const size_t per = static_cast<size_t>(kBufferFrames) * static_cast<size_t>(wav.channels);
  double sum = 0.0;
  for (size_t i = index * per; i < (index + 1) * per && i < wav.samples.size(); ++i)
    sum += static_cast<double>(wav.samples[i]) * wav.samples[i];
  return std::sqrt(sum / static_cast<double>(per));
}

inline bool Audible(const WavData& wav, size_t index) {
  return BufferLoudness(wav, index) > 100.0;
}

struct CaptureRun {
  TempFolder folder;
  Engine engine;
  Audio& audio = engine.GetSystem<Audio>();
  std::vector<std::string> started;

  CaptureRun() {
    std::filesystem::create_directories(folder.Path() / "Sounds");
    WriteWav(folder / "Sounds/Short.wav", ToneWav(0.1f));
    WriteWav(folder / "Sounds/Long.wav", ToneWav(1.0f));
    audio.AddStartListener([this](const std::string& sound) { started.push_back(sound); });
  }
  std::string CapturePath() const { return folder / "mix.wav"; }
  void Open() {
    std::string error;
    ASSERT_TRUE(audio.Open({.soundsFolder = folder / "Sounds",
                            .captureFile = CapturePath(),
                            .sampleRate = 48000,
                            .bufferFrames = kBufferFrames},
                           &error))
        << error;
  }
  // Finishes the capture and reads it back.
  WavData Finish() {
    audio.Close();
    std::string error;
    auto wav = ReadWav(CapturePath(), &error);
    EXPECT_TRUE(wav) << error;
    return wav ? *wav : WavData{};
  }
};

}  // namespace ink::test
