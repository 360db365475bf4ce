#pragma once
// Seeded uniform random numbers: a run with the same seed gives the same sequence.

#include <cstdint>
#include <random>

namespace ink {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [min, max], both ends included.
  float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace ink
