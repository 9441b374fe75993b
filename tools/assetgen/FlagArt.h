#pragma once

#include "AssetWriter.h"

namespace AssetGen {

// Simplified flags of the six languages (en shows the United Kingdom), 3:2 with rounded corners.
class FlagArt {
 public:
  static constexpr int WIDTH = 240;
  static constexpr int HEIGHT = 160;

  static void Generate(AssetWriter& writer);
};

}  // namespace AssetGen
