#include "engine/audio/AudioDevice.h"

#include "engine/audio/HeadlessAudioDevice.h"

namespace Engine {

namespace {

AudioDevice*& Installed() {
  static AudioDevice* device = nullptr;
  return device;
}

}  // namespace

AudioDevice::AudioDevice() {
  static std::uint64_t nextSerial = 0;
  _serial = ++nextSerial;
}

AudioDevice::~AudioDevice() {
  if (Installed() == this) Installed() = nullptr;
}

AudioDevice& AudioDevice::Current() {
  if (AudioDevice* device = Installed()) return *device;
  static HeadlessAudioDevice fallback;
  return fallback;
}

void AudioDevice::SetCurrent(AudioDevice* device) { Installed() = device; }

}  // namespace Engine
