#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Engine {

class AudioClip;

// What a backend provides to play sound: numbered channels that each play one clip at a time.
// AudioSource components sit on top of it; game code never talks to a device directly.
// Everything is called from the main thread.
//
// A backend implements this once (SDL_mixer on the desktop, HeadlessAudioDevice elsewhere) and
// installs it with SetCurrent before the scene is built.
class AudioDevice {
 public:
  AudioDevice();
  // A device destroyed while installed uninstalls itself, so Current() never dangles.
  virtual ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Unique for the run, so a source can tell a new device from one that was destroyed at the same
  // address and must not reuse channel ids from the old one.
  std::uint64_t serial() const { return _serial; }

  // Hands out a channel that no one else holds; ids are small non-negative integers.
  virtual int OpenChannel() = 0;
  // Stops what the channel plays and gives the id back; a later OpenChannel may reuse it.
  virtual void CloseChannel(int channel) = 0;

  // Starts the clip from its beginning on the channel, replacing whatever the channel was playing.
  // volume is 0..1; a looping clip plays until Stop.
  virtual void Play(int channel, const AudioClip& clip, float volume, bool loop) = 0;
  virtual void Stop(int channel) = 0;
  // Changes the volume of what the channel plays now and of what it plays next.
  virtual void SetVolume(int channel, float volume) = 0;
  // True from Play until the clip has ended (never for a looping clip) or Stop was called.
  // A clip at volume 0 still counts as playing.
  virtual bool IsPlaying(int channel) const = 0;

  // A stream of sound besides the channels, a video's: the device's own thread pulls interleaved
  // signed 16-bit samples in streamFormat() as it plays them, and plays silence for what the reader
  // did not have. A device that cannot stream reports a frequency of 0 and refuses StartStream.
  struct StreamFormat {
    int frequency = 0;
    int channels = 0;
  };
  using StreamReader = std::function<std::size_t(std::int16_t* samples, std::size_t frames)>;
  virtual StreamFormat streamFormat() const { return {}; }
  virtual bool StartStream(StreamReader reader) {
    (void)reader;
    return false;
  }
  // Returns once the device's thread no longer calls the reader.
  virtual void StopStream() {}

  // The device the audio components of the running Application use. Until a backend installs one,
  // a HeadlessAudioDevice of the Application serves, so headless runs need no set-up.
  static AudioDevice& Current();
  // Installs a device for the running Application (not owned; it must outlive its use, or
  // uninstalls itself when destroyed). Null goes back to the default one. Sources keep working
  // across a change: they open a channel on the new device at their next call.
  static void SetCurrent(AudioDevice* device);

 private:
  std::uint64_t _serial = 0;
};

}  // namespace Engine
