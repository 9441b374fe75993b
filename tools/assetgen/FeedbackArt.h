#pragma once

#include "AssetWriter.h"

namespace AssetGen {

// White marks the board tints as it gives feedback: the ring drawn around a wrongly tapped square
// (the size of a number image, so it sits on the square at the same scale) and the thin frame of a
// level progress square, stretched by nine-slicing.
class FeedbackArt {
 public:
  static constexpr int RING_SIZE = 256;
  static constexpr int OUTLINE_SIZE = 64;

  static void Generate(AssetWriter& writer);
};

}  // namespace AssetGen
