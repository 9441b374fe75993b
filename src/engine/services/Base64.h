#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Base64 with the standard alphabet and "=" padding. Decoding is strict: a length that is not a
// multiple of four, whitespace, a character outside the alphabet, misplaced padding or stray bits
// in the last group all make it fail, so a damaged stored string is noticed instead of half-read.
class Base64 {
 public:
  static std::string Encode(std::span<const std::uint8_t> bytes);
  static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace Engine
