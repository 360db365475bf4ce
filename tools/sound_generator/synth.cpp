/*
 * Generators turn a length in seconds into a new buffer, and the shaping, filtering and mixing
 * functions then rework such a buffer in place, so a sound is built by calling them in sequence.
 * Nothing is kept between calls; oscillator phase, noise state and filter history start afresh
 * each time. Levels may pass 1 along the way, and ToPcm clips whatever still does, so Normalize
 * belongs just before it.
 */
#include "tools/sound_generator/synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ink::sounds {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Negative lengths count as zero. Rounding rather than truncating keeps 0.1 s at 2205 samples even
// if the float product lands slightly below.
size_t Count(float seconds) {
  return static_cast<size_t>(std::lround(std::max(seconds, 0.0f) * kSampleRate));
}

double WaveAt(Wave wave, double phase) {  // phase in cycles, 0..1
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      // Runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, then back down.
      return 1.0 - 4.0 * std::abs(phase - 0.5);
    case Wave::Square:
      return phase < 0.5 ? 1.0 : -1.0;
    case Wave::Saw:
      return 2.0 * phase - 1.0;
  }
  return 0.0;
}

// RBJ cookbook biquads, coefficients recomputed per sample when the cutoff glides.
enum class Pass { Low, High, Band };

// Filters in place, with silence assumed before the first sample. startHz and q are divisors and
// must be above zero; endHz must be too for the glide to work.
void Biquad(Samples& s, Pass pass, float startHz, float endHz, float q) {
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  const double n = static_cast<double>(std::max<size_t>(s.size(), 1));
  const double ratio = static_cast<double>(endHz) / startHz;
  for (size_t i = 0; i < s.size(); ++i) {
    // The cap, 9922.5 Hz here, keeps the cutoff below half the sample rate, where the coefficients
    // stop making sense.
    const double hz =
        std::min(startHz * std::pow(ratio, static_cast<double>(i) / n), 0.45 * kSampleRate);
    const double w = kTwoPi * hz / kSampleRate;
    const double cosw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (pass) {
      case Pass::Low:
        b0 = (1 - cosw) / 2;
        b1 = 1 - cosw;
        b2 = b0;
        break;
      case Pass::High:
        b0 = (1 + cosw) / 2;
        b1 = -(1 + cosw);
        b2 = b0;
        break;
      case Pass::Band:
        b0 = alpha;
        b1 = 0;
        b2 = -alpha;
        break;
    }
    const double a0 = 1 + alpha;
    const double a1 = -2 * cosw;
    const double a2 = 1 - alpha;
    const double x0 = s[i];
    const double y0 = (b0 * x0 + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
    x2 = x1;
    x1 = x0;
    y2 = y1;
    y1 = y0;
    s[i] = static_cast<float>(y0);
  }
}

}  // namespace

Samples Tone(Wave wave, float startHz, float endHz, float seconds) {
  Samples s(Count(seconds));
  const double n = static_cast<double>(std::max<size_t>(s.size(), 1));
  const double ratio = static_cast<double>(endHz) / startHz;
  double phase = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] = static_cast<float>(WaveAt(wave, phase));
    const double hz = startHz * std::pow(ratio, static_cast<double>(i) / n);
    // Summing small steps keeps the wave continuous while the pitch glides; wrapping holds phase
    // in the 0..1 range WaveAt needs.
    phase += hz / kSampleRate;
    phase -= std::floor(phase);
  }
  return s;
}

Samples Noise(float seconds, uint32_t seed) {
  Samples s(Count(seconds));
  // Xorshift never leaves zero, so a zero seed gets a fixed substitute.
  uint32_t state = seed ? seed : 0x9e3779b9u;
  for (float& v : s) {
    // xorshift32: the same numbers from every standard library.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    v = static_cast<float>(static_cast<double>(state) / 2147483647.5 - 1.0);
  }
  return s;
}

Samples Silence(float seconds) {
  return Samples(Count(seconds), 0.0f);
}

// Release multiplies whatever level the earlier stages give, so on short buffers they overlap:
// with the defaults and 0.05 s, the midpoint gets about 0.9 * 0.25 = 0.225. A zero attack, decay
// or release skips its branch and its division.
void Shape(Samples& s, const Envelope& e) {
  const double rate = kSampleRate;
  const double total = static_cast<double>(s.size()) / rate;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double level = e.sustain;
    if (t < e.attack) {
      level = t / e.attack;
    } else if (t < e.attack + e.decay) {
      level = 1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay;
    }
    const double left = total - t;
    if (left < e.release) level *= std::max(left, 0.0) / e.release;
    s[i] = static_cast<float>(s[i] * level);
  }
}

void Decay(Samples& s, float timeConstant) {
  for (size_t i = 0; i < s.size(); ++i)
    s[i] =
        static_cast<float>(s[i] * std::exp(-static_cast<double>(i) / kSampleRate / timeConstant));
}

void FadeEnds(Samples& s, float seconds) {
  // Capping at half the buffer stops the two ramps overlapping.
  const size_t n = std::min(Count(seconds), s.size() / 2);
  for (size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

void LowPass(Samples& s, float startHz, float endHz, float q) {
  Biquad(s, Pass::Low, startHz, endHz, q);
}
void HighPass(Samples& s, float hz, float q) {
  Biquad(s, Pass::High, hz, hz, q);
}
void BandPass(Samples& s, float startHz, float endHz, float q) {
  Biquad(s, Pass::Band, startHz, endHz, q);
}

// Sums are not limited here. A 2205-sample layer at 0.5 s starts at index 11025, so s grows to
// 13230 samples if shorter.
void MixIn(Samples& s, const Samples& other, float gain, float atSeconds) {
  const size_t at = Count(atSeconds);
  if (s.size() < at + other.size()) s.resize(at + other.size(), 0.0f);
  for (size_t i = 0; i < other.size(); ++i) s[at + i] += other[i] * gain;
}

void Normalize(Samples& s, float peak) {
  float most = 0.0f;
  for (float v : s) most = std::max(most, std::abs(v));
  if (most <= 0.0f) return;
  for (float& v : s) v *= peak / most;
}

// Clamping comes first so the rounded value fits 16 bits; -1 maps to -32767, mirroring 1.
std::vector<int16_t> ToPcm(const Samples& s) {
  std::vector<int16_t> out(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

}  // namespace ink::sounds
