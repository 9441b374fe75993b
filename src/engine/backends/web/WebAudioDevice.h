#pragma once

#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace Engine {

// Sound through the page's Web Audio context. The browser allows sound only after a gesture, so
// the context is made at the player's first touch; until then clips play silently, counted as
// playing for their length like everywhere else.
class WebAudioDevice : public AudioDevice {
 public:
  int OpenChannel() override;
  void CloseChannel(int channel) override;
  void Play(int channel, const AudioClip& clip, float volume, bool loop) override;
  void Stop(int channel) override;
  void SetVolume(int channel, float volume) override;
  bool IsPlaying(int channel) const override;

 private:
  int ClipId(const AudioClip& clip);

  std::vector<bool> _open;
  std::unordered_map<const AudioClip*, int> _clips;
};

}  // namespace Engine
