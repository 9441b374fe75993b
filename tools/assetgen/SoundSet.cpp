#include "SoundSet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "Synth.h"

namespace AssetGen {

namespace {

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float Pitch(int midiNote) { return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f); }

void Finish(AssetWriter& writer, const std::string& resourcePath, Synth& synth) {
  synth.Normalize(SoundSet::PEAK_DBFS);
  writer.Sound(resourcePath, synth.samples());
}

// A soft, rounded pop with a falling pitch: the everyday button press.
void ButtonBlip(AssetWriter& writer) {
  Synth synth(AssetWriter::SAMPLE_RATE);
  synth.Add({.duration = 0.09f,
             .frequency = 880.0f,
             .glide = 0.7f,
             .amplitude = 0.8f,
             .attack = 0.002f,
             .decay = 0.028f,
             .release = 0.02f,
             .overtone = 0.2f});
  Finish(writer, "Sounds/ButtonBlip", synth);
}

// Two dull, woody knocks going down: the press is refused.
void ButtonLockBlip(AssetWriter& writer) {
  Synth synth(AssetWriter::SAMPLE_RATE);
  synth.Add({.duration = 0.09f,
             .frequency = 300.0f,
             .glide = 0.8f,
             .amplitude = 0.8f,
             .attack = 0.002f,
             .decay = 0.03f,
             .release = 0.02f,
             .modulatorRatio = 1.0f,
             .modulationIndex = 1.6f});
  synth.Add({.start = 0.085f,
             .duration = 0.11f,
             .frequency = 225.0f,
             .glide = 0.8f,
             .amplitude = 0.8f,
             .attack = 0.002f,
             .decay = 0.04f,
             .release = 0.025f,
             .modulatorRatio = 1.0f,
             .modulationIndex = 1.6f});
  Finish(writer, "Sounds/ButtonLockBlip", synth);
}

// A crisp, high tick: one number. Each correct tap of a level plays the next copy, a step up a
// major scale from C6, so a level climbs as it is solved and lands on the won jingle's key.
void NumberBlip(AssetWriter& writer, int step) {
  Synth synth(AssetWriter::SAMPLE_RATE);
  synth.Add({.duration = 0.07f,
             .frequency = Pitch(SoundSet::NUMBER_BLIP_BASE + SoundSet::NumberBlipSemitones(step)),
             .glide = 0.92f,
             .amplitude = 0.7f,
             .attack = 0.0015f,
             .decay = 0.018f,
             .release = 0.02f,
             .modulatorRatio = 2.0f,
             .modulationIndex = 0.9f});
  Finish(writer, SoundSet::NumberBlipPath(step), synth);
}

// A bright rising major arpeggio with a bell-like ring: the level is done.
void WonGame(AssetWriter& writer) {
  Synth synth(AssetWriter::SAMPLE_RATE);
  const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    synth.Add({.start = 0.085f * static_cast<float>(i),
               .duration = last ? 0.6f : 0.3f,
               .frequency = Pitch(notes[i]),
               .amplitude = 0.55f,
               .attack = 0.004f,
               .decay = last ? 0.22f : 0.11f,
               .release = 0.05f,
               .modulatorRatio = 2.0f,
               .modulationIndex = 1.1f,
               .overtone = 0.1f});
    // A soft octave below fills out the chord without getting in the way of the melody.
    synth.Add({.start = 0.085f * static_cast<float>(i),
               .duration = last ? 0.6f : 0.3f,
               .frequency = Pitch(notes[i] - 12),
               .amplitude = 0.2f,
               .attack = 0.008f,
               .decay = last ? 0.25f : 0.12f,
               .release = 0.05f});
  }
  synth.Echo(0.11f, 0.25f, 3);
  Finish(writer, "Sounds/WonGame", synth);
}

// A slow falling minor figure that sags at the end: the run is over.
void LoseGame(AssetWriter& writer) {
  Synth synth(AssetWriter::SAMPLE_RATE);
  const int notes[] = {67, 63, 60};  // G4 Eb4 C4
  for (int i = 0; i < 3; ++i) {
    const bool last = i == 2;
    synth.Add({.start = 0.17f * static_cast<float>(i),
               .duration = last ? 0.7f : 0.3f,
               .frequency = Pitch(notes[i]),
               .glide = last ? 0.94f : 0.985f,
               .amplitude = 0.6f,
               .attack = 0.01f,
               .decay = last ? 0.3f : 0.13f,
               .release = 0.06f,
               .modulatorRatio = 1.0f,
               .modulationIndex = 0.6f});
  }
  synth.Echo(0.13f, 0.2f, 2);
  Finish(writer, "Sounds/LoseGame", synth);
}

// Two short nasal buzzes: this cannot be tapped now.
void CantClick(AssetWriter& writer) {
  Synth synth(AssetWriter::SAMPLE_RATE);
  for (int i = 0; i < 2; ++i) {
    synth.Add({.start = 0.1f * static_cast<float>(i),
               .duration = 0.075f,
               .frequency = 185.0f,
               .amplitude = 0.7f,
               .attack = 0.004f,
               .decay = 0.06f,
               .release = 0.02f,
               .modulatorRatio = 1.5f,
               .modulationIndex = 2.2f});
  }
  Finish(writer, "Sounds/Bleep_CantClick", synth);
}

// Quick sparkling steps up to a ringing top note: the goal-reached jingle of the hazelnut counter.
void NutsIncrease(AssetWriter& writer) {
  Synth synth(AssetWriter::SAMPLE_RATE);
  const int notes[] = {88, 92, 95, 100};  // E6 G#6 B6 E7
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    synth.Add({.start = 0.055f * static_cast<float>(i),
               .duration = last ? 0.45f : 0.16f,
               .frequency = Pitch(notes[i]),
               .amplitude = 0.5f,
               .attack = 0.002f,
               .decay = last ? 0.15f : 0.05f,
               .release = 0.04f,
               .modulatorRatio = 3.5f,
               .modulationIndex = 0.7f});
  }
  synth.Echo(0.09f, 0.3f, 3);
  Finish(writer, "Sounds/NutsIncrease", synth);
}

}  // namespace

int SoundSet::NumberBlipSemitones(int step) {
  constexpr std::array<int, NUMBER_BLIP_STEPS> MAJOR_SCALE{0, 2, 4, 5, 7, 9, 11, 12, 14};
  return MAJOR_SCALE[static_cast<std::size_t>(std::clamp(step, 0, NUMBER_BLIP_STEPS - 1))];
}

std::string SoundSet::NumberBlipPath(int step) {
  return step <= 0 ? "Sounds/NumberBlip" : "Sounds/NumberBlip_" + std::to_string(step);
}

void SoundSet::Generate(AssetWriter& writer) {
  ButtonBlip(writer);
  ButtonLockBlip(writer);
  for (int step = 0; step < NUMBER_BLIP_STEPS; ++step) NumberBlip(writer, step);
  WonGame(writer);
  LoseGame(writer);
  CantClick(writer);
  NutsIncrease(writer);
}

}  // namespace AssetGen
