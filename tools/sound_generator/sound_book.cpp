#include "tools/sound_generator/sound_book.hpp"

#include <cmath>
#include <filesystem>

#include "engine/audio/wav_file.hpp"

namespace ink::sounds {
namespace {

// Equal-tempered note `semitones` above A4 (440 Hz).
float Note(int semitones) {
  return 440.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

// A plucked or struck note: a tone with a quick attack and an exponential tail.
Samples Pluck(Wave wave, float hz, float seconds, float tail) {
  Samples s = Tone(wave, hz, hz, seconds);
  Shape(s, {.attack = 0.004f, .decay = 0.02f, .sustain = 1.0f, .release = 0.05f});
  Decay(s, tail);
  return s;
}

// A soft bell: a sine with a quieter octave and twelfth.
Samples Bell(float hz, float seconds) {
  Samples s = Pluck(Wave::Sine, hz, seconds, seconds * 0.35f);
  MixIn(s, Pluck(Wave::Sine, hz * 2.0f, seconds, seconds * 0.2f), 0.35f);
  MixIn(s, Pluck(Wave::Sine, hz * 3.0f, seconds, seconds * 0.1f), 0.15f);
  return s;
}

// A pen on paper, as a seamless loop: band-limited noise with a slow wobble. The game plays it
// while the finger draws, as loud as the ink left.
Samples Draw() {
  constexpr float kLoopSeconds = 1.0f;  // nine wobbles: the wobble meets itself at the loop
  constexpr float kOverlapSeconds = 0.08f;
  Samples s = Noise(kLoopSeconds + kOverlapSeconds, 11);
  BandPass(s, 2000.0f, 2000.0f, 0.8f);
  // The noise running on past the loop point is blended into the start, so the loop does not
  // click where it begins again.
  const auto loop = static_cast<size_t>(kLoopSeconds * kSampleRate);
  const auto overlap = static_cast<size_t>(kOverlapSeconds * kSampleRate);
  for (size_t i = 0; i < overlap; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(overlap);
    s[i] = s[i] * t + s[loop + i] * (1.0f - t);
  }
  s.resize(loop);
  const Samples wobble = Tone(Wave::Sine, 9.0f, 9.0f, kLoopSeconds);
  for (size_t i = 0; i < s.size(); ++i) s[i] *= 0.7f + 0.3f * wobble[i];
  Normalize(s, 0.5f);
  return s;
}

Samples WeaponReady() {
  Samples s = Bell(Note(3), 0.35f);              // C5
  MixIn(s, Bell(Note(10), 0.45f), 0.9f, 0.08f);  // G5
  Normalize(s, 0.7f);
  return s;
}

// A whoosh: noise through a band that sweeps up and back down.
Samples Throw() {
  Samples up = Noise(0.18f, 21);
  BandPass(up, 500.0f, 2500.0f, 1.5f);
  Samples down = Noise(0.22f, 22);
  BandPass(down, 2500.0f, 700.0f, 1.5f);
  Samples s = up;
  Shape(s, {.attack = 0.12f, .decay = 0.05f, .sustain = 1.0f, .release = 0.01f});
  Shape(down, {.attack = 0.01f, .decay = 0.05f, .sustain = 0.8f, .release = 0.2f});
  MixIn(s, down, 1.0f, 0.17f);
  Normalize(s, 0.8f);
  return s;
}

// A thump: a falling low sine under a dull burst of noise.
Samples Blast() {
  Samples s = Tone(Wave::Sine, 140.0f, 40.0f, 0.5f);
  Decay(s, 0.15f);
  Samples burst = Noise(0.3f, 31);
  LowPass(burst, 1800.0f, 200.0f);
  Decay(burst, 0.06f);
  MixIn(s, burst, 0.8f);
  FadeEnds(s, 0.002f);
  Normalize(s, 0.9f);
  return s;
}

// Breaking: a few bright cracks and the ring of the pieces.
Samples Shatter() {
  Samples s = Silence(0.6f);
  const float at[] = {0.0f, 0.03f, 0.07f, 0.12f};
  for (int i = 0; i < 4; ++i) {
    Samples crack = Noise(0.12f, 41 + static_cast<uint32_t>(i));
    HighPass(crack, 2500.0f);
    Decay(crack, 0.025f);
    MixIn(s, crack, 1.0f - 0.18f * static_cast<float>(i), at[i]);
  }
  const float ring[] = {2637.0f, 3136.0f, 3951.0f};
  for (int i = 0; i < 3; ++i)
    MixIn(s, Pluck(Wave::Sine, ring[i], 0.4f, 0.08f), 0.25f, 0.02f + 0.05f * static_cast<float>(i));
  FadeEnds(s, 0.002f);
  Normalize(s, 0.7f);
  return s;
}

// The limp death: a falling, muffled voice.
Samples EnemyDeathLimp() {
  Samples s = Tone(Wave::Square, 320.0f, 110.0f, 0.45f);
  LowPass(s, 1400.0f, 400.0f);
  Shape(s, {.attack = 0.01f, .decay = 0.1f, .sustain = 0.7f, .release = 0.2f});
  Normalize(s, 0.6f);
  return s;
}

// The knocked-back death: a slap and a short bounce.
Samples EnemyDeathKnock() {
  Samples slap = Noise(0.1f, 51);
  BandPass(slap, 900.0f, 500.0f, 1.2f);
  Decay(slap, 0.02f);
  Samples s = Tone(Wave::Triangle, 220.0f, 90.0f, 0.3f);
  Decay(s, 0.07f);
  MixIn(s, slap, 1.2f);
  FadeEnds(s, 0.002f);
  Normalize(s, 0.7f);
  return s;
}

// The big enemy sliding back: a low grunt and a scrape.
Samples BigEnemyPush() {
  Samples s = Tone(Wave::Saw, 95.0f, 70.0f, 0.4f);
  LowPass(s, 600.0f, 300.0f);
  Shape(s, {.attack = 0.02f, .decay = 0.1f, .sustain = 0.6f, .release = 0.15f});
  Samples scrape = Noise(0.35f, 61);
  BandPass(scrape, 400.0f, 250.0f, 2.0f);
  Shape(scrape, {.attack = 0.05f, .decay = 0.1f, .sustain = 0.5f, .release = 0.15f});
  MixIn(s, scrape, 0.5f);
  Normalize(s, 0.7f);
  return s;
}

// A bright chime; content raises its pitch with the combo count.
Samples Combo() {
  Samples s = Bell(Note(15), 0.35f);  // C6
  Normalize(s, 0.6f);
  return s;
}

Samples Coin() {
  Samples s = Pluck(Wave::Square, Note(14), 0.08f, 0.05f);
  MixIn(s, Pluck(Wave::Square, Note(19), 0.2f, 0.07f), 1.0f, 0.07f);
  LowPass(s, 5000.0f, 5000.0f);
  Normalize(s, 0.45f);
  return s;
}

Samples Arpeggio(const std::vector<int>& notes, float step, float last) {
  Samples s;
  for (size_t i = 0; i < notes.size(); ++i) {
    const bool final = i + 1 == notes.size();
    MixIn(s, Bell(Note(notes[i]), final ? last : step * 2.0f), 0.8f, step * static_cast<float>(i));
  }
  return s;
}

Samples ZoneCleared() {
  Samples s = Arpeggio({3, 7, 10}, 0.09f, 0.45f);  // C E G
  Normalize(s, 0.6f);
  return s;
}

Samples LevelComplete() {
  Samples s = Arpeggio({3, 7, 10, 15}, 0.12f, 0.9f);                   // C E G C
  Samples chord = Tone(Wave::Triangle, Note(-9), Note(-9), 1.2f);      // C4 under it
  MixIn(chord, Tone(Wave::Triangle, Note(-2), Note(-2), 1.2f), 0.7f);  // G4
  Shape(chord, {.attack = 0.3f, .decay = 0.3f, .sustain = 0.6f, .release = 0.5f});
  MixIn(s, chord, 0.25f, 0.36f);
  Normalize(s, 0.7f);
  return s;
}

Samples LevelFailed() {
  Samples s;
  const int notes[] = {10, 6, 3, -2};  // G Eb C G, falling
  for (int i = 0; i < 4; ++i) {
    Samples n = Tone(Wave::Triangle, Note(notes[i]), Note(notes[i]) * 0.97f, 0.4f);
    Shape(n, {.attack = 0.01f, .decay = 0.1f, .sustain = 0.6f, .release = 0.2f});
    MixIn(s, n, 0.8f, 0.22f * static_cast<float>(i));
  }
  LowPass(s, 3000.0f, 1200.0f);
  Normalize(s, 0.6f);
  return s;
}

Samples ButtonTap() {
  Samples s = Tone(Wave::Sine, 1800.0f, 900.0f, 0.06f);
  Decay(s, 0.012f);
  FadeEnds(s, 0.001f);
  Normalize(s, 0.5f);
  return s;
}

// A calm loop of four chords, soft pads under a slow arpeggio; it ends where it began.
Samples Music() {
  const float bar = 2.0f;
  const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
  Samples s = Silence(bar * 4.0f);
  for (int c = 0; c < 4; ++c) {
    const float at = bar * static_cast<float>(c);
    for (int n = 0; n < 3; ++n) {
      Samples pad = Tone(Wave::Triangle, Note(chords[c][n]), Note(chords[c][n]), bar);
      LowPass(pad, 900.0f, 900.0f);
      Shape(pad, {.attack = 0.4f, .decay = 0.4f, .sustain = 0.8f, .release = 0.5f});
      MixIn(s, pad, 0.25f, at);
    }
    for (int k = 0; k < 8; ++k) {
      const int note = chords[c][k % 3] + 12 * (1 + k / 6);
      MixIn(s, Pluck(Wave::Sine, Note(note), 0.5f, 0.18f), 0.2f,
            at + 0.25f * static_cast<float>(k));
    }
  }
  s.resize(static_cast<size_t>(bar * 4.0f * kSampleRate));  // the last pluck's tail wraps out
  FadeEnds(s, 0.01f);
  Normalize(s, 0.45f);
  return s;
}

}  // namespace

const std::vector<SoundRecipe>& SoundBook() {
  static const std::vector<SoundRecipe> book = {
      {"BigEnemyPush", BigEnemyPush},
      {"Blast", Blast},
      {"ButtonTap", ButtonTap},
      {"Coin", Coin},
      {"Combo", Combo},
      {"Draw", Draw, true},
      {"EnemyDeathKnock", EnemyDeathKnock},
      {"EnemyDeathLimp", EnemyDeathLimp},
      {"LevelComplete", LevelComplete},
      {"LevelFailed", LevelFailed},
      {"Music", Music},
      {"Shatter", Shatter},
      {"Throw", Throw},
      {"WeaponReady", WeaponReady},
      {"ZoneCleared", ZoneCleared},
  };
  return book;
}

std::string WriteSounds(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return "folder " + folder + " cannot be created";
  for (const SoundRecipe& recipe : SoundBook()) {
    const WavData wav{.sampleRate = kSampleRate, .channels = 1, .samples = ToPcm(recipe.make())};
    const std::string path = folder + "/" + recipe.name + ".wav";
    if (!WriteWav(path, wav)) return path + " cannot be written";
  }
  return {};
}

}  // namespace ink::sounds
