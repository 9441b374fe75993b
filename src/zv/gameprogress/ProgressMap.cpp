/*
 * Works out the bucket count a full dictionary grows to: the old size is doubled, then raised to
 * the first table prime that is large enough, or to one found by search beyond the table's end.
 */
#include "zv/gameprogress/ProgressMap.h"

#include <array>
#include <limits>

namespace ZV::Progress {

namespace {

// The .NET runtime's table of bucket counts; beyond it the runtime searches for the next prime.
constexpr std::array<std::int32_t, 72> PRIMES = {
    3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

constexpr std::int32_t HASH_PRIME = 101;
constexpr std::int32_t MAX_PRIME_ARRAY_LENGTH = 0x7FEFFFFD;

// With even numbers settled first, odd divisors up to the square root are enough; 64 bits keep
// divisor * divisor from overflowing near the 32-bit limit.
bool IsPrime(std::int64_t candidate) {
  if (candidate % 2 == 0) return candidate == 2;
  for (std::int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2)
    if (candidate % divisor == 0) return false;
  return true;
}

std::int32_t PrimeAtLeast(std::int64_t minimum) {
  for (const std::int32_t prime : PRIMES)
    if (prime >= minimum) return prime;
  // Setting the low bit starts the search on an odd number, so steps of two pass over even ones
  // only.
  for (std::int64_t candidate = minimum | 1; candidate < std::numeric_limits<std::int32_t>::max(); candidate += 2)
    if (IsPrime(candidate) && (candidate - 1) % HASH_PRIME != 0) return static_cast<std::int32_t>(candidate);
  return static_cast<std::int32_t>(minimum);
}

}  // namespace

std::int32_t ExpandedDictionarySize(std::int32_t oldSize) {
  const std::int64_t doubled = 2 * static_cast<std::int64_t>(oldSize);
  // Doubling 1073217535 gives 2146435070, one above the cap, so from there on the cap itself is
  // returned while it is still larger than the old size.
  if (doubled > MAX_PRIME_ARRAY_LENGTH && MAX_PRIME_ARRAY_LENGTH > oldSize) return MAX_PRIME_ARRAY_LENGTH;
  return PrimeAtLeast(doubled);
}

}  // namespace ZV::Progress
