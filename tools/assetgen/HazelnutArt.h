#pragma once

#include "AssetWriter.h"

namespace AssetGen {

// The currency: a round, glossy brown nut with a pointed tip and a pale, rough cap.
class HazelnutArt {
 public:
  static constexpr int SIZE = 256;

  static void Generate(AssetWriter& writer);
};

}  // namespace AssetGen
