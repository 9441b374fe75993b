#pragma once

#include "AssetWriter.h"

namespace AssetGen {

// One emblem per chapter, its own outline and colour: as many dots as the chapter shows numbers, ringed
// by an arc as long as its memorizing time. The dark variant sits on the white tile of a playable
// chapter; the light one on the grey tile of the chapter ready to be unlocked and on the dark panels;
// the locked one, its outline and dots with a lock, on the tiles of chapters still closed.
class ChapterIconArt {
 public:
  static constexpr int SIZE = 256;
  static constexpr int CHAPTER_COUNT = 12;

  static void Generate(AssetWriter& writer);
};

}  // namespace AssetGen
