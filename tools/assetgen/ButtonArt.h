#pragma once

#include "AssetWriter.h"
#include "GlyphFont.h"

namespace AssetGen {

// Round icon buttons in the accent colour with a white pictogram, and small white pictograms
// meant to be tinted by the screen that shows them.
class ButtonArt {
 public:
  static constexpr int BUTTON_SIZE = 256;
  static constexpr int ICON_SIZE = 128;

  static void Generate(AssetWriter& writer, const GlyphFont& font);
};

}  // namespace AssetGen
