// The committed sounds are exactly what the generator writes, and each is a usable sound.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/wav_file.hpp"
#include "support/temp_folder.hpp"
#include "tools/sound_generator/sound_book.hpp"
#include "tools/sound_generator/synth.hpp"

namespace ink::sounds {
namespace {

const std::filesystem::path kCommitted =
    std::filesystem::path(INKFORGE_SOURCE_DIR) / "content/Sounds";

TEST(SoundGeneratorTest, RegeneratedSoundsMatchTheCommittedFiles) {
  const test::TempFolder out;
  ASSERT_EQ(WriteSounds(out.Path().string()), "");
  for (const SoundRecipe& recipe : SoundBook()) {
    SCOPED_TRACE(recipe.name);
    const std::string file = recipe.name + ".wav";
    ASSERT_TRUE(std::filesystem::exists(kCommitted / file)) << "run the sound_generator target";
    EXPECT_TRUE(test::ReadText(out.Path() / file) == test::ReadText(kCommitted / file))
        << file << " differs from what the generator writes: run the sound_generator target";
  }
  // Nothing in the folder that the generator does not make.
  for (const auto& entry : std::filesystem::directory_iterator(kCommitted))
    EXPECT_TRUE(std::filesystem::exists(out.Path() / entry.path().filename())) << entry.path();
}

TEST(SoundGeneratorTest, EverySoundIsHeardNeverClipsAndEndsQuietly) {
  for (const SoundRecipe& recipe : SoundBook()) {
    SCOPED_TRACE(recipe.name);
    const Samples s = recipe.make();
    ASSERT_GT(s.size(), static_cast<size_t>(kSampleRate / 50));
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 0.95f);
    if (recipe.seamless) {
      // No click where the loop starts again: that step is like the sound's own steps.
      double sum = 0.0;
      for (size_t i = 1; i < s.size(); ++i)
        sum += static_cast<double>(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
      const double typicalStep = std::sqrt(sum / static_cast<double>(s.size() - 1));
      EXPECT_LE(std::abs(s.front() - s.back()), 3.0 * typicalStep);
      continue;
    }
    // No click at the end: the last millisecond is quiet.
    for (size_t i = s.size() - kSampleRate / 1000; i < s.size(); ++i)
      ASSERT_LT(std::abs(s[i]), 0.05f) << "sample " << i << " of " << s.size();
  }
}

double Loudness(const Samples& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(SynthTest, FiltersPassTheirBandAndStopTheRest) {
  struct Case {
    const char* what;
    void (*filter)(Samples&);
    float passHz;
    float stopHz;
  };
  const Case cases[] = {
      {"low-pass 1 kHz", [](Samples& s) { LowPass(s, 1000.0f, 1000.0f); }, 200.0f, 6000.0f},
      {"high-pass 2 kHz", [](Samples& s) { HighPass(s, 2000.0f); }, 8000.0f, 300.0f},
      {"band-pass 1.5 kHz", [](Samples& s) { BandPass(s, 1500.0f, 1500.0f, 2.0f); }, 1500.0f,
       8000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Samples pass = Tone(Wave::Sine, c.passHz, c.passHz, 0.2f);
    Samples stop = Tone(Wave::Sine, c.stopHz, c.stopHz, 0.2f);
    c.filter(pass);
    c.filter(stop);
    EXPECT_GT(Loudness(pass), 0.5);  // a sine's loudness is 0.71
    EXPECT_LT(Loudness(stop), 0.2 * Loudness(pass));
  }
}

TEST(SynthTest, NoiseComesFromItsSeedAndAToneGlidesToItsEndPitch) {
  EXPECT_EQ(Noise(0.05f, 7), Noise(0.05f, 7));
  EXPECT_NE(Noise(0.05f, 7), Noise(0.05f, 8));
  // Zero crossings of a square in its last 0.1 s tell its pitch there.
  const Samples glide = Tone(Wave::Square, 200.0f, 800.0f, 1.0f);
  int crossings = 0;
  for (size_t i = glide.size() - kSampleRate / 10; i < glide.size(); ++i)
    crossings += (glide[i] > 0) != (glide[i - 1] > 0);
  EXPECT_NEAR(crossings / 2.0 / 0.1, 780.0, 40.0);
}

}  // namespace
}  // namespace ink::sounds
