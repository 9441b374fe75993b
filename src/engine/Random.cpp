/*
 * Draws random integers and floats from four 32-bit words that the running Runtime keeps as a
 * service. Each draw goes through Next, which advances that shared state, so results depend on the
 * order of calls. SplitMix spreads one seed over the four words, at first use or again in
 * InitState.
 */
#include "engine/Random.h"

#include <array>

#include "engine/internal/Runtime.h"

namespace Engine {

namespace {

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::array<std::uint32_t, 4> Seeded(std::uint64_t seed) {
  const std::uint64_t a = SplitMix(seed), b = SplitMix(seed);
  std::array<std::uint32_t, 4> state{static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
                                     static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
  // From four zero words Next would return zero for ever, since its shifts and xors keep them
  // zero.
  if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1;
  return state;
}

// The run's source, seeded from its configuration at the first draw.
struct RandomState : internal::RuntimeService {
  std::array<std::uint32_t, 4> state = Seeded(internal::Runtime::Get().config.seed);
};

std::array<std::uint32_t, 4>& State() { return internal::Runtime::Get().Service<RandomState>().state; }

}  // namespace

void Random::InitState(std::uint64_t seed) { State() = Seeded(seed); }

std::uint32_t Random::Next() {
  std::array<std::uint32_t, 4>& state = State();
  const std::uint32_t result = Rotl(state[1] * 5, 7) * 9;
  const std::uint32_t t = state[1] << 9;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= t;
  state[3] = Rotl(state[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, as INT_MAX minus a negative bound overflows int.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-and-reject: unbiased for every span.
  std::uint64_t product = static_cast<std::uint64_t>(Next()) * span;
  auto low = static_cast<std::uint32_t>(product);
  if (low < span) {
    // This is 2^32 mod span. For a span of 6 it is 4, so products whose low word is 0 to 3 are
    // drawn again. It is below span, which lets the test above spare the division.
    const auto threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      product = static_cast<std::uint64_t>(Next()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 32));
}

// The top 24 bits fit a float exactly, and dividing by their greatest value makes 1 reachable.
float Random::value() { return static_cast<float>(Next() >> 8) / static_cast<float>(0xFFFFFF); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace Engine
