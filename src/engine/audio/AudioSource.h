#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace Engine {

class AudioClip;
class AudioDevice;

// One sound channel on an object: plays its clip at its volume, once or looping, on the current
// AudioDevice. The channel is taken from the device at first use and given back when the
// component is destroyed.
class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  bool loop = false;
  // Starts the clip when the component is enabled, as engines' sound sources do by default.
  bool playOnAwake = true;

  ~AudioSource() override;

  float volume() const { return _volume; }
  // Clamped to 0..1; reaches what is playing at once.
  void volume(float value);

  bool isPlaying() const;
  // Starts the clip from its beginning. Without a clip the channel is stopped and nothing plays.
  void Play();
  void Stop();

 protected:
  // Runs when the component becomes enabled; starts the clip when playOnAwake is set.
  void OnEnable() override;
  // Runs when the component stops being enabled; a disabled source is silent.
  void OnDisable() override;

 private:
  // The current device when _channel belongs to it; null before the first Play and after the
  // device was replaced (the next Play opens a channel on the new one).
  AudioDevice* Device() const;

  float _volume = 1;
  std::uint64_t _deviceSerial = 0;  // 0: no channel yet
  int _channel = -1;
};

}  // namespace Engine
