#pragma once
// The building blocks of the game's sounds: oscillators, noise, envelopes and filters on mono
// sample buffers at one rate. Everything is computed from the parameters alone (the noise from
// its seed), so the same recipe gives the same samples on every run.

#include <cstdint>
#include <vector>

namespace ink::sounds {

inline constexpr int kSampleRate = 22050;
using Samples = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

// A tone gliding exponentially from `startHz` to `endHz` over `seconds`.
Samples Tone(Wave wave, float startHz, float endHz, float seconds);
// White noise in -1..1 from a seed.
Samples Noise(float seconds, uint32_t seed);
// Silence.
Samples Silence(float seconds);

// Attack, decay to the sustain level, hold, then release over the buffer's last `release`
// seconds. Times in seconds; levels 0..1.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.5f;
  float release = 0.1f;
};
void Shape(Samples& s, const Envelope& envelope);
// Multiplies by exp(-t / timeConstant).
void Decay(Samples& s, float timeConstant);
// Fades the first and last `seconds` in and out (clean loop points and cut-offs).
void FadeEnds(Samples& s, float seconds);

// Second-order filters (biquads); the cutoff may glide from `startHz` to `endHz`.
void LowPass(Samples& s, float startHz, float endHz, float q = 0.707f);
void HighPass(Samples& s, float hz, float q = 0.707f);
void BandPass(Samples& s, float startHz, float endHz, float q = 1.0f);

// Adds `other * gain` starting `atSeconds` in, growing `s` when needed.
void MixIn(Samples& s, const Samples& other, float gain = 1.0f, float atSeconds = 0.0f);
// Scales to the given peak (nothing for silence).
void Normalize(Samples& s, float peak);
// 16-bit samples, clipped.
std::vector<int16_t> ToPcm(const Samples& s);

}  // namespace ink::sounds
