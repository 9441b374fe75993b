#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace Engine {

// The sound card through SDL_mixer: one mixer channel per open channel, each clip's samples read
// from its file the first time it plays and kept.
class SdlAudioDevice : public AudioDevice {
 public:
  // The device, or null after a line saying that the game runs silent when there is no sound card.
  static std::unique_ptr<SdlAudioDevice> Open();
  ~SdlAudioDevice() override;

  int OpenChannel() override;
  void CloseChannel(int channel) override;
  void Play(int channel, const AudioClip& clip, float volume, bool loop) override;
  void Stop(int channel) override;
  void SetVolume(int channel, float volume) override;
  bool IsPlaying(int channel) const override;

 private:
  SdlAudioDevice() = default;
  bool IsOpen(int channel) const;
  Mix_Chunk* ChunkFor(const AudioClip& clip);

  std::vector<bool> _open;
  std::unordered_map<const AudioClip*, Mix_Chunk*> _chunks;  // null: the file could not be read
};

}  // namespace Engine
