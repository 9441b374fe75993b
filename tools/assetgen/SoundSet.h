#pragma once

#include <string>

#include "AssetWriter.h"

namespace AssetGen {

// The sound effects the game registers, each a short synthesized blip or jingle, and the pitched
// copies of the number blip that the taps of a level climb through.
class SoundSet {
 public:
  // Peak level of every effect, comfortably below full scale so that nothing clips.
  static constexpr float PEAK_DBFS = -3.0f;
  // One copy for each tap of the largest level (nine numbers).
  static constexpr int NUMBER_BLIP_STEPS = 9;
  static constexpr int NUMBER_BLIP_BASE = 84;  // C6, as a MIDI note

  // Semitones above the base of the copy for this tap of a level (0 the first).
  static int NumberBlipSemitones(int step);
  // "Sounds/NumberBlip" for the first tap, "Sounds/NumberBlip_<step>" for the later ones.
  static std::string NumberBlipPath(int step);

  static void Generate(AssetWriter& writer);
};

}  // namespace AssetGen
