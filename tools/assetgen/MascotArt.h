#pragma once

#include "AssetWriter.h"
#include "GlyphFont.h"

namespace AssetGen {

// Tolvi, the chimpanzee who speaks to the player: a flat face in the hazelnut's browns, smiling
// ("Images/mascot") and cheering with closed eyes and an open mouth ("Images/mascot_cheer"); and the
// game's wordmark, its name in the bold face with a hazelnut for the "o" ("Images/wordmark").
class MascotArt {
 public:
  static constexpr int SIZE = 256;
  static constexpr int WORDMARK_WIDTH = 640;
  static constexpr int WORDMARK_HEIGHT = 200;

  // The face, `size` pixels across, centred on `centre`; shared with the app icon.
  static void PaintFace(Canvas& canvas, Point centre, float size, bool cheering);
  static void Generate(AssetWriter& writer, const GlyphFont& font);
};

}  // namespace AssetGen
