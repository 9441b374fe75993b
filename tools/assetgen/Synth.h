#pragma once

#include <vector>

namespace AssetGen {

// A small additive/FM synthesizer for the sound effects: notes are mixed into one mono buffer.
class Synth {
 public:
  struct Note {
    float start = 0.0f;        // seconds from the beginning of the sound
    float duration = 0.1f;     // seconds until the release has faded the note out
    float frequency = 440.0f;  // Hz at the start of the note
    float glide = 1.0f;        // frequency ratio reached at the end (exponential glide)
    float amplitude = 0.5f;
    float attack = 0.004f;         // seconds of rise from silence
    float decay = 0.1f;            // time constant of the exponential fall after the attack
    float release = 0.012f;        // seconds of fade to silence at the end of the note
    float modulatorRatio = 0.0f;   // FM modulator frequency / carrier frequency; 0 for no FM
    float modulationIndex = 0.0f;  // FM depth at the start, falling with the note's envelope
    float overtone = 0.0f;         // level of the second harmonic, added to the fundamental
  };

  explicit Synth(int sampleRate);
  // A loop of this many seconds: what sounds past its end (a note's tail, an echo) comes round to
  // its start, so the last sample leads into the first as any two neighbours do.
  static Synth Loop(int sampleRate, float loopSeconds);

  void Add(const Note& note);
  // A feedback delay line: the tail of a small room, for the jingles.
  void Echo(float delaySeconds, float feedback, int repeats);
  // Scales the whole sound so that its peak is at `peakDbfs` (a negative number).
  void Normalize(float peakDbfs);

  const std::vector<float>& samples() const { return _samples; }

 private:
  std::size_t Index(std::size_t at);

  int _sampleRate = 44100;
  std::size_t _loopLength = 0;  // 0: not a loop; the sound grows to hold every note
  std::vector<float> _samples;
};

}  // namespace AssetGen
