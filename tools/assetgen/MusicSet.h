#pragma once

#include "AssetWriter.h"

namespace AssetGen {

// The two looped pieces the ambient channel plays, one per mood: a calm one for the menu and a
// livelier one for play. Each is a whole number of bars whose last sample leads into its first.
class MusicSet {
 public:
  // Lower than the effects' rate: the music has little above 5 kHz, and the page carries it.
  static constexpr int SAMPLE_RATE = 22050;
  // Well under the effects, which are heard over it.
  static constexpr float PEAK_DBFS = -9.0f;

  static void Generate(AssetWriter& writer);
};

}  // namespace AssetGen
