#include "engine/backends/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

namespace Engine {

namespace {

constexpr int FREQUENCY = 44100;
constexpr int OUTPUT_CHANNELS = 2;
// About 23 ms at 44.1 kHz: short enough that a tap's sound follows the tap.
constexpr int BUFFER_FRAMES = 1024;
constexpr int FIRST_MIXER_CHANNELS = 16;

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("Audio: no sound device ({}); the game runs silent", SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(FREQUENCY, MIX_DEFAULT_FORMAT, OUTPUT_CHANNELS, BUFFER_FRAMES) != 0) {
    Log::Warning("Audio: no sound device ({}); the game runs silent", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(FIRST_MIXER_CHANNELS);
  return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
}

SdlAudioDevice::~SdlAudioDevice() {
  Mix_HaltChannel(-1);
  for (auto& [clip, chunk] : _chunks)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::IsOpen(int channel) const {
  return channel >= 0 && channel < static_cast<int>(_open.size()) && _open[static_cast<std::size_t>(channel)];
}

int SdlAudioDevice::OpenChannel() {
  auto free = std::find(_open.begin(), _open.end(), false);
  if (free == _open.end()) free = _open.insert(_open.end(), false);
  *free = true;
  const auto channel = static_cast<int>(free - _open.begin());
  if (channel >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(2 * (channel + 1));
  Mix_HaltChannel(channel);
  Mix_Volume(channel, MIX_MAX_VOLUME);
  return channel;
}

void SdlAudioDevice::CloseChannel(int channel) {
  if (!IsOpen(channel)) return;
  Mix_HaltChannel(channel);
  _open[static_cast<std::size_t>(channel)] = false;
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip) {
  if (auto found = _chunks.find(&clip); found != _chunks.end()) return found->second;
  Mix_Chunk* chunk = Mix_LoadWAV(clip.path().c_str());
  if (!chunk) Log::Error("Audio: cannot read the sound {} ({})", clip.path().string(), Mix_GetError());
  _chunks.emplace(&clip, chunk);
  return chunk;
}

void SdlAudioDevice::Play(int channel, const AudioClip& clip, float volume, bool loop) {
  if (!IsOpen(channel)) return;
  Mix_HaltChannel(channel);
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  Mix_Volume(channel, MixerVolume(volume));
  Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlAudioDevice::Stop(int channel) {
  if (IsOpen(channel)) Mix_HaltChannel(channel);
}

void SdlAudioDevice::SetVolume(int channel, float volume) {
  if (IsOpen(channel)) Mix_Volume(channel, MixerVolume(volume));
}

bool SdlAudioDevice::IsPlaying(int channel) const { return IsOpen(channel) && Mix_Playing(channel) != 0; }

}  // namespace Engine
