#pragma once

#include "AssetWriter.h"
#include "GlyphFont.h"

namespace AssetGen {

// The board's pictures: the digits 1 to 9 and the plain white square.
class NumberArt {
 public:
  static constexpr int SIZE = 256;
  // Every pixel whose centre lies this close to the middle of a number image is opaque white, so a
  // shown number can be told from an empty cell by the middle of the cell alone.
  static constexpr float SOLID_CENTRE_RADIUS = 5.0f;
  // The largest shift, in pixels, of a digit away from its centred place to cover the middle.
  static constexpr int MAX_NUDGE = 16;

  static void Generate(AssetWriter& writer, const GlyphFont& font);
};

}  // namespace AssetGen
