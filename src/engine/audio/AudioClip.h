#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Resources.h"

namespace Engine {

// A sound loaded from the asset folder: where its samples are and how long it plays. The samples
// themselves are read by the device that plays it, so a headless run never decodes them.
class AudioClip {
 public:
  AudioClip(std::string name, std::filesystem::path file, int frequency, int channels, int bitsPerSample,
            std::uint64_t sampleFrames);

  // The resource path it was loaded by, e.g. "Sounds/ButtonBlip".
  const std::string& name() const { return _name; }
  const std::filesystem::path& path() const { return _path; }
  int frequency() const { return _frequency; }
  int channels() const { return _channels; }
  int bitsPerSample() const { return _bitsPerSample; }
  std::uint64_t samples() const { return _sampleFrames; }
  // Seconds of sound.
  double length() const { return static_cast<double>(_sampleFrames) / _frequency; }

 private:
  std::string _name;
  std::filesystem::path _path;
  int _frequency = 0;
  int _channels = 0;
  int _bitsPerSample = 0;
  std::uint64_t _sampleFrames = 0;
};

// "Sounds/ButtonBlip" reads Sounds/ButtonBlip.ogg (Ogg Vorbis, the copy the build makes of each
// sound) where there is one, else Sounds/ButtonBlip.wav (RIFF WAVE, PCM). Null, with an error
// line, when there is no such file or it is not a sound we can play.
template <>
const AudioClip* Resources::Load<AudioClip>(std::string_view path);

}  // namespace Engine
