/*
 * Hands out the device installed in the running Application's runtime, or a headless one kept
 * there as a service when none is installed.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/internal/Runtime.h"

namespace Engine {

namespace {

struct FallbackAudio : internal::RuntimeService {
  HeadlessAudioDevice device;
};

}  // namespace

AudioDevice::AudioDevice() {
  // The first device gets serial 1, which leaves 0 free to mean no channel in AudioSource.
  static std::uint64_t nextSerial = 0;
  _serial = ++nextSerial;
}

AudioDevice::~AudioDevice() {
  // A device may be destroyed after its Application.
  if (internal::Runtime* runtime = internal::Runtime::TryGet(); runtime && runtime->audioDevice == this)
    runtime->audioDevice = nullptr;
}

AudioDevice& AudioDevice::Current() {
  internal::Runtime& runtime = internal::Runtime::Get();
  if (runtime.audioDevice) return *runtime.audioDevice;
  return runtime.Service<FallbackAudio>().device;
}

void AudioDevice::SetCurrent(AudioDevice* device) { internal::Runtime::Get().audioDevice = device; }

}  // namespace Engine
