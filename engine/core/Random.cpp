/*
 * Turns a 64-bit seed into a repeatable sequence that integer and float draws share, so the order
 * of calls decides what each caller gets.
 */
#include "engine/core/Random.h"

namespace eng {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::Seed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t x = seed;
  // Each call advances x, so the two words differ and can't both be zero, a state the generator
  // would never leave.
  state_[0] = SplitMix(x);
  state_[1] = SplitMix(x);
}

std::uint32_t Random::NextU32() {
  // xoroshiro128+, upper bits.
  const std::uint64_t s0 = state_[0];
  std::uint64_t s1 = state_[1];
  const std::uint64_t result = s0 + s1;
  s1 ^= s0;
  state_[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
  state_[1] = Rotl(s1, 37);
  return static_cast<std::uint32_t>(result >> 32);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, since the span can exceed an int. For Range(10, 16) the span is 6,
  // and a draw of 0x80000000 picks 3, giving 13.
  const auto span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift maps 32 random bits onto the span without modulo bias worth noticing.
  const std::uint64_t pick = (static_cast<std::uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(pick));
}

float Random::Value() {
  // 24 bits fit a float exactly, and the largest draw divides to exactly 1.
  return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace eng
