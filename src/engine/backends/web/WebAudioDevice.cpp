/*
 * Gives out channel numbers and clip ids on the C++ side and passes the sound calls on to the
 * page's TolvuWeb object, which does the playing. A clip is registered with the page the first
 * time it is played, and later plays send only its id.
 */
#include "engine/backends/web/WebAudioDevice.h"

#include <emscripten/emscripten.h>

#include "engine/audio/AudioClip.h"

// clang-format off
EM_JS(void, tolvu_add_clip, (int id, const char* path), { TolvuWeb.addClip(id, path); });
EM_JS(void, tolvu_play, (int channel, int clip, float volume, int loop, double seconds),
      { TolvuWeb.play(channel, clip, volume, loop, seconds); });
EM_JS(void, tolvu_stop, (int channel), { TolvuWeb.stop(channel); });
EM_JS(void, tolvu_set_volume, (int channel, float volume), { TolvuWeb.setVolume(channel, volume); });
EM_JS(int, tolvu_is_playing, (int channel), { return TolvuWeb.isPlaying(channel) ? 1 : 0; });
// clang-format on

namespace Engine {

int WebAudioDevice::OpenChannel() {
  // The lowest closed channel is used again: with 0, 1 and 2 open, closing 1 makes the next two
  // calls return 1 and 3.
  for (std::size_t i = 0; i < _open.size(); ++i) {
    if (_open[i]) continue;
    _open[i] = true;
    return static_cast<int>(i);
  }
  _open.push_back(true);
  return static_cast<int>(_open.size() - 1);
}

void WebAudioDevice::CloseChannel(int channel) {
  if (channel < 0 || static_cast<std::size_t>(channel) >= _open.size()) return;
  // Stopped before it is freed, so the next owner does not inherit a sound.
  tolvu_stop(channel);
  _open[static_cast<std::size_t>(channel)] = false;
}

int WebAudioDevice::ClipId(const AudioClip& clip) {
  if (const auto found = _clips.find(&clip); found != _clips.end()) return found->second;
  // Entries are not removed, so the size plus one is a fresh id, starting at 1.
  const int id = static_cast<int>(_clips.size()) + 1;
  _clips.emplace(&clip, id);
  tolvu_add_clip(id, clip.path().c_str());
  return id;
}

void WebAudioDevice::Play(int channel, const AudioClip& clip, float volume, bool loop) {
  tolvu_play(channel, ClipId(clip), volume, loop ? 1 : 0, clip.length());
}

void WebAudioDevice::Stop(int channel) { tolvu_stop(channel); }
void WebAudioDevice::SetVolume(int channel, float volume) { tolvu_set_volume(channel, volume); }
bool WebAudioDevice::IsPlaying(int channel) const { return tolvu_is_playing(channel) != 0; }

}  // namespace Engine
