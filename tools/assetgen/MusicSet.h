#pragma once

#include "AssetWriter.h"

namespace AssetGen {

// The two looped pieces the ambient channel plays, one per mood: a calm one for the menu and a
// livelier one for play. Each is a whole number of bars whose last sample leads into its first.
class MusicSet {
 public:
  // The effects' rate, so every sound plays and decodes alike; the page carries the Ogg copies.
  static constexpr int SAMPLE_RATE = AssetWriter::SAMPLE_RATE;
  // Well under the effects, which are heard over it.
  static constexpr float PEAK_DBFS = -9.0f;

  static void Generate(AssetWriter& writer);
};

}  // namespace AssetGen
