/*
 * Sums frequency-modulated sine notes into one sample buffer, then adds echoes and scales the
 * result to a peak level. The buffer grows to fit what is written or, when made by Loop, keeps a
 * fixed length and wraps each write, so tails past the end sound at the start. Echo repeats just
 * what is already there and Normalize measures the peak of the moment, so both belong after the
 * notes, in that order.
 */
#include "Synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace AssetGen {

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

}  // namespace

Synth::Synth(int sampleRate) : _sampleRate(sampleRate) { assert(sampleRate > 0 && "Sample rate must be positive"); }

Synth Synth::Loop(int sampleRate, float loopSeconds) {
  Synth synth(sampleRate);
  synth._loopLength = static_cast<std::size_t>(std::lround(loopSeconds * static_cast<float>(sampleRate)));
  assert(synth._loopLength > 0 && "A loop must last at least one sample");
  synth._samples.assign(synth._loopLength, 0.0f);
  return synth;
}

std::size_t Synth::Index(std::size_t at) {
  if (_loopLength > 0) return at % _loopLength;
  if (_samples.size() <= at) _samples.resize(at + 1, 0.0f);
  return at;
}

void Synth::Add(const Note& note) {
  const float rate = static_cast<float>(_sampleRate);
  const auto first = static_cast<std::size_t>(std::lround(note.start * rate));
  const auto count = static_cast<std::size_t>(std::lround(note.duration * rate));
  if (_loopLength == 0 && _samples.size() < first + count) _samples.resize(first + count, 0.0f);
  double carrierPhase = 0.0;
  double modulatorPhase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate;
    const float remaining = static_cast<float>(count - 1 - i) / rate;
    // Every note starts and ends at exactly zero, so no sound clicks at its edges.
    float envelope = t < note.attack ? t / note.attack : std::exp(-(t - note.attack) / note.decay);
    if (remaining < note.release) envelope *= std::max(0.0f, remaining / note.release);
    // The pitch slides exponentially towards glide times its start: 880 Hz with a glide of 0.7
    // nears 616 Hz at the end.
    const float frequency = note.frequency * std::pow(note.glide, t / note.duration);
    // The envelope scales the modulation too, so a note grows duller as it fades.
    const float modulation = note.modulationIndex * envelope * std::sin(static_cast<float>(modulatorPhase));
    const float phase = static_cast<float>(carrierPhase) + modulation;
    const float wave = std::sin(phase) + note.overtone * std::sin(2.0f * phase);
    _samples[Index(first + i)] += note.amplitude * envelope * wave;
    // Summing the phase step by step keeps the wave continuous while the pitch glides; wrapping at
    // a full turn keeps the float conversion precise.
    carrierPhase = std::fmod(carrierPhase + TWO_PI * frequency / rate, static_cast<double>(TWO_PI));
    modulatorPhase =
        std::fmod(modulatorPhase + TWO_PI * frequency * note.modulatorRatio / rate, static_cast<double>(TWO_PI));
  }
}

void Synth::Echo(float delaySeconds, float feedback, int repeats) {
  const auto delay = static_cast<std::size_t>(std::lround(delaySeconds * static_cast<float>(_sampleRate)));
  const std::size_t dry = _samples.size();
  if (_loopLength == 0) _samples.resize(dry + delay * static_cast<std::size_t>(repeats), 0.0f);
  // Echoes read this copy, so one that wraps round a loop is not echoed again.
  const std::vector<float> source(_samples.begin(), _samples.begin() + static_cast<std::ptrdiff_t>(dry));
  float gain = feedback;
  for (int r = 1; r <= repeats; ++r, gain *= feedback) {
    const std::size_t offset = delay * static_cast<std::size_t>(r);
    for (std::size_t i = 0; i < dry; ++i) _samples[Index(i + offset)] += gain * source[i];
  }
}

void Synth::Normalize(float peakDbfs) {
  float peak = 0.0f;
  for (float sample : _samples) peak = std::max(peak, std::abs(sample));
  // Silence stays as it is; scaling it would divide by zero.
  if (peak <= 0.0f) return;
  // Decibels become amplitude: -9 gives about 0.355, so a peak of 0.71 is halved.
  const float scale = std::pow(10.0f, peakDbfs / 20.0f) / peak;
  for (float& sample : _samples) sample *= scale;
}

}  // namespace AssetGen
