#pragma once
// The program's one seeded random generator. Its own integer and float rules (not the
// standard library's distributions, which differ between toolchains) make a seeded run the
// same natively and in the browser.

#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t SeedValue() const { return seed_; }

  std::uint32_t NextU32();
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  float Value();

 private:
  std::uint64_t seed_ = 0;
  std::uint64_t state_[2] = {0, 0};
};

}  // namespace eng
