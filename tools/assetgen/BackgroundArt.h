#pragma once

#include "AssetWriter.h"

namespace AssetGen {

// White backgrounds meant to be tinted and stretched: panels, tiles, buttons, frames, the progress
// bar and a plain pixel for dimmers and separator lines. Each stretchable one comes with its
// nine-slice borders.
class BackgroundArt {
 public:
  static void Generate(AssetWriter& writer);
};

}  // namespace AssetGen
