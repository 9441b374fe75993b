#pragma once

#include "AssetWriter.h"

namespace AssetGen {

// The seven sound effects the game registers, each a short synthesized blip or jingle.
class SoundSet {
 public:
  // Peak level of every effect, comfortably below full scale so that nothing clips.
  static constexpr float PEAK_DBFS = -3.0f;

  static void Generate(AssetWriter& writer);
};

}  // namespace AssetGen
