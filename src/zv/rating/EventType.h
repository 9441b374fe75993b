#pragma once

namespace ZV::Rate {

// Event keys of the rating package, published without payload.
struct EventType {
  // The player agreed to rate and the store page was opened.
  static constexpr const char* RATE_COMPLETED = "RATE_COMPLETED";
};

}  // namespace ZV::Rate
