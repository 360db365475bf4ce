// Mixing: 16 voices of the game's own sounds, looping at different pitches, into one 10 ms
// buffer (480 samples at 48 kHz) through the capture path, which mixes on the calling thread and
// appends the buffer to its WAV file, so the figure includes the file's write.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"

namespace ink {
namespace {

constexpr int kVoices = 16;
constexpr int kBufferFrames = 480;  // 10 ms at 48 kHz

void BM_MixAudio(benchmark::State& state) {
  const std::filesystem::path capture =
      std::filesystem::temp_directory_path() /
      ("inkforge-bench-mix-" + std::to_string(::getpid()) + ".wav");
  Engine engine;
  Audio& audio = engine.GetSystem<Audio>();
  std::string error;
  if (!audio.Open({.soundsFolder = std::string(INKFORGE_SOURCE_DIR) + "/content/Sounds",
                   .captureFile = capture.string(),
                   .sampleRate = 48000,
                   .bufferFrames = kBufferFrames},
                  &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const char* sounds[] = {"Draw",  "Throw", "Blast", "Shatter",
                          "Combo", "Coin",  "Music", "ZoneCleared"};
  for (int i = 0; i < kVoices; ++i)
    audio.Play(sounds[i % 8],
               {.volume = 0.5f, .pitch = 1.0f + 0.05f * static_cast<float>(i % 4), .loop = true});
  audio.Run(Phase::Render, 0.01f);  // the voices start
  for (auto _ : state) audio.Run(Phase::Render, 0.01f);
  state.SetItemsProcessed(state.iterations() * kVoices);
  audio.Close();
  std::error_code ec;
  std::filesystem::remove(capture, ec);
}
BENCHMARK(BM_MixAudio)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ink
