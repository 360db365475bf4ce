/*
 * Maps raw 64-bit draws onto a range by remainder; an empty integer range returns without drawing,
 * so the sequence does not advance.
 */
#include "engine/core/random.hpp"

namespace ink {

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first because the span can exceed an int. Range(-2, 3) gives span 5, so remainders 0
  // to 4 become -2 to 2.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(engine_() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
  // 24 random bits over [0, 2^24] so that both ends can come out.
  const uint64_t bits = engine_() % ((1u << 24) + 1);
  const float t = static_cast<float>(bits) / static_cast<float>(1u << 24);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace ink
