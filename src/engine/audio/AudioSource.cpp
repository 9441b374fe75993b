/*
 * Plays a clip through whichever device is current, remembering the serial of the device that
 * issued its channel. Only Play opens a channel. Stop, isPlaying, volume and the destructor go
 * through Device() and reach no device when the serial differs, so a channel id is not used on a
 * device that did not issue it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace Engine {

AudioSource::~AudioSource() {
  // A device that was replaced may be gone already; only the current one is told.
  if (AudioDevice* device = Device()) device->CloseChannel(_channel);
}

void AudioSource::volume(float value) {
  _volume = std::clamp(value, 0.0f, 1.0f);
  // Without a channel the value is only stored, and the next Play passes it on.
  if (AudioDevice* device = Device()) device->SetVolume(_channel, _volume);
}

bool AudioSource::isPlaying() const {
  AudioDevice* device = Device();
  return device && device->IsPlaying(_channel);
}

void AudioSource::Play() {
  AudioDevice& device = AudioDevice::Current();
  if (_deviceSerial != device.serial()) {
    _deviceSerial = device.serial();
    _channel = device.OpenChannel();
  }
  if (!clip) {
    device.Stop(_channel);
    return;
  }
  device.Play(_channel, *clip, _volume, loop);
}

void AudioSource::Stop() {
  if (AudioDevice* device = Device()) device->Stop(_channel);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

AudioDevice* AudioSource::Device() const {
  AudioDevice& current = AudioDevice::Current();
  return _deviceSerial == current.serial() ? &current : nullptr;
}

}  // namespace Engine
