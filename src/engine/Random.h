#pragma once

#include <cstdint>

namespace Engine {

// The one seedable random source of the running Application (xoshiro128**, so a seed plays the
// same everywhere), seeded from its configuration.
class Random {
 public:
  // Starts the running Application's source again from this seed.
  static void InitState(std::uint64_t seed);
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1].
  static float value();

 private:
  static std::uint32_t Next();
};

}  // namespace Engine
