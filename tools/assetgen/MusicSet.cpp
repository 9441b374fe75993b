#include "MusicSet.h"

#include <array>
#include <cmath>
#include <string>

#include "Synth.h"

namespace AssetGen {

namespace {

float Pitch(int midiNote) { return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f); }

// Four notes of a seventh chord from its root, as MIDI notes, and the bass note under it.
struct Chord {
  int bass;
  std::array<int, 4> notes;
};

// I vi IV V in C: Cmaj7, Am7, Fmaj7, G7.
constexpr std::array<Chord, 4> MENU_CHORDS{{
    {36, {60, 64, 67, 71}},
    {45, {57, 60, 64, 67}},
    {41, {57, 60, 65, 69}},
    {43, {59, 62, 65, 67}},
}};

// vi IV I V: Am, F, C, G, brighter voicings for play.
constexpr std::array<Chord, 4> PLAY_CHORDS{{
    {45, {57, 60, 64, 69}},
    {41, {57, 60, 65, 69}},
    {36, {55, 60, 64, 67}},
    {43, {55, 59, 62, 67}},
}};

void Finish(AssetWriter& writer, const std::string& resourcePath, Synth& synth) {
  synth.Normalize(MusicSet::PEAK_DBFS);
  writer.Sound(resourcePath, synth.samples(), MusicSet::SAMPLE_RATE);
}

// 100 beats a minute, two bars: a soft pad under each chord, a round bass and a slow bell
// arpeggio that rises through the chord and falls back, with a room's echo.
void MenuMusic(AssetWriter& writer) {
  constexpr float BEAT = 0.6f;
  constexpr float CHORD = 2 * BEAT;
  Synth synth = Synth::Loop(MusicSet::SAMPLE_RATE, 4 * CHORD);
  constexpr std::array<int, 4> ARPEGGIO{0, 1, 2, 3};
  for (std::size_t c = 0; c < MENU_CHORDS.size(); ++c) {
    const Chord& chord = MENU_CHORDS[c];
    const float at = CHORD * static_cast<float>(c);
    for (int note : chord.notes)
      synth.Add({.start = at,
                 .duration = CHORD + 0.25f,
                 .frequency = Pitch(note),
                 .amplitude = 0.11f,
                 .attack = 0.18f,
                 .decay = 1.6f,
                 .release = 0.35f,
                 .overtone = 0.15f});
    synth.Add({.start = at,
               .duration = CHORD - 0.05f,
               .frequency = Pitch(chord.bass),
               .amplitude = 0.34f,
               .attack = 0.02f,
               .decay = 0.7f,
               .release = 0.2f,
               .overtone = 0.35f});
    for (int k = 0; k < 4; ++k) {
      // Up through the chord in the first chord of each pair, down in the second.
      const int index = c % 2 == 0 ? ARPEGGIO[static_cast<std::size_t>(k)] : ARPEGGIO[static_cast<std::size_t>(3 - k)];
      synth.Add({.start = at + BEAT / 2 * static_cast<float>(k),
                 .duration = 0.55f,
                 .frequency = Pitch(chord.notes[static_cast<std::size_t>(index)] + 12),
                 .amplitude = 0.13f,
                 .attack = 0.004f,
                 .decay = 0.22f,
                 .release = 0.12f,
                 .modulatorRatio = 2.0f,
                 .modulationIndex = 0.7f});
    }
  }
  synth.Echo(BEAT * 0.75f, 0.28f, 3);
  Finish(writer, "Sounds/MusicMenu", synth);
}

// 128 beats a minute, two bars: a bass pulsing in eighths, plucked chord tones on the off-beats
// and a light tick on every beat, busy enough to carry a level and soft enough to think over.
void PlayMusic(AssetWriter& writer) {
  constexpr float BEAT = 60.0f / 128.0f;
  constexpr float CHORD = 2 * BEAT;
  Synth synth = Synth::Loop(MusicSet::SAMPLE_RATE, 4 * CHORD);
  for (std::size_t c = 0; c < PLAY_CHORDS.size(); ++c) {
    const Chord& chord = PLAY_CHORDS[c];
    const float at = CHORD * static_cast<float>(c);
    for (int e = 0; e < 4; ++e) {
      const float eighth = at + BEAT / 2 * static_cast<float>(e);
      synth.Add({.start = eighth,
                 .duration = BEAT / 2 - 0.01f,
                 .frequency = Pitch(chord.bass + (e % 2 == 1 ? 12 : 0)),
                 .amplitude = 0.3f,
                 .attack = 0.006f,
                 .decay = 0.12f,
                 .release = 0.04f,
                 .overtone = 0.3f});
      if (e % 2 == 1) {
        for (std::size_t n = 1; n < chord.notes.size(); ++n)
          synth.Add({.start = eighth,
                     .duration = 0.3f,
                     .frequency = Pitch(chord.notes[n] + 12),
                     .amplitude = 0.08f,
                     .attack = 0.003f,
                     .decay = 0.09f,
                     .release = 0.08f,
                     .modulatorRatio = 1.0f,
                     .modulationIndex = 0.8f});
      } else {
        synth.Add({.start = eighth,
                   .duration = 0.05f,
                   .frequency = 2400.0f,
                   .glide = 0.8f,
                   .amplitude = 0.07f,
                   .attack = 0.001f,
                   .decay = 0.012f,
                   .release = 0.015f,
                   .modulatorRatio = 1.41f,
                   .modulationIndex = 2.5f});
      }
    }
    // A long, quiet top note binds the bar together.
    synth.Add({.start = at,
               .duration = CHORD + 0.2f,
               .frequency = Pitch(chord.notes[3] + 12),
               .amplitude = 0.06f,
               .attack = 0.08f,
               .decay = 1.2f,
               .release = 0.25f,
               .overtone = 0.1f});
  }
  synth.Echo(BEAT * 0.75f, 0.22f, 2);
  Finish(writer, "Sounds/MusicPlay", synth);
}

}  // namespace

void MusicSet::Generate(AssetWriter& writer) {
  MenuMusic(writer);
  PlayMusic(writer);
}

}  // namespace AssetGen
