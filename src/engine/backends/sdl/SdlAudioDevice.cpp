/*
 * Plays sound clips and one stream through SDL_mixer, whose functions are looked up at run time
 * and called through a table. A worker thread opens the card, publishes the outcome in _state,
 * sleeps until the destructor sets _closing, then closes the card. Playback calls check that state
 * before touching _mixer, which is set only by a successful opening. A channel number is both an
 * index into _open and the mixer's own channel number, so the mixer must have at least as many
 * channels as _open has entries. Streamed samples take another path: SDL's audio thread pulls them
 * from the reader through MixStream.
 */
#include "engine/backends/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/internal/SharedLibrary.h"

namespace Engine {

// decltype takes only each function's type from the SDL_mixer header, so a mismatched call fails
// to compile although nothing here refers to the library's symbols directly.
struct SdlAudioDevice::Mixer {
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_HookMusic) HookMusic = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
};

namespace {

constexpr const char* MIXER_LIBRARY = "libSDL2_mixer-2.0.so.0";
constexpr int FREQUENCY = 44100;
constexpr int OUTPUT_CHANNELS = 2;
// About 23 ms at 44.1 kHz: short enough that a tap's sound follows the tap.
constexpr int BUFFER_FRAMES = 1024;
constexpr int FIRST_MIXER_CHANNELS = 16;

// Clamping comes first because Mix_Volume takes a negative volume as a query and changes nothing.
// With a maximum of 128, 0.3 gives 38.4 and so 38, and 1.5 gives 128.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The library is loaded once for the process and kept: unloading it would gain nothing.
const SdlAudioDevice::Mixer* LoadMixer(std::string& error) {
  static SdlAudioDevice::Mixer mixer;
  static bool loaded = false;
  static std::string failure;
  static std::once_flag once;
  // Runs once even if several devices start together; the others wait for it. A failure is final
  // for the process, and each later caller gets the same text.
  std::call_once(once, [] {
    std::string why;
    const internal::SharedLibrary library = internal::SharedLibrary::Open(MIXER_LIBRARY, why);
    if (!library) {
      failure = std::string("cannot load ") + MIXER_LIBRARY + ": " + why;
      return;
    }
    // The chain stops at the first function not found, and the partly filled table is then never
    // handed out.
    loaded = library.Find("Mix_OpenAudio", mixer.OpenAudio) && library.Find("Mix_CloseAudio", mixer.CloseAudio) &&
             library.Find("Mix_AllocateChannels", mixer.AllocateChannels) &&
             library.Find("Mix_HaltChannel", mixer.HaltChannel) && library.Find("Mix_Volume", mixer.Volume) &&
             library.Find("Mix_LoadWAV_RW", mixer.LoadWAV_RW) && library.Find("Mix_FreeChunk", mixer.FreeChunk) &&
             library.Find("Mix_PlayChannelTimed", mixer.PlayChannelTimed) &&
             library.Find("Mix_Playing", mixer.Playing) && library.Find("Mix_HookMusic", mixer.HookMusic) &&
             library.Find("Mix_QuerySpec", mixer.QuerySpec);
    if (!loaded) failure = std::string(MIXER_LIBRARY) + " lacks a function the game uses";
  });
  error = failure;
  return loaded ? &mixer : nullptr;
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Start() {
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
  // The thread holds a plain pointer to the device, which stays valid because the destructor waits
  // for the thread to end.
  device->_worker = SDL_CreateThread(
      [](void* self) {
        static_cast<SdlAudioDevice*>(self)->Run();
        return 0;
      },
      "audio", device.get());
  if (!device->_worker) {
    // With no worker to report the outcome, it is set here, so a wait in Open() ends at once.
    device->_failure = SDL_GetError();
    device->_state = State::Failed;
  }
  return device;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
  std::unique_ptr<SdlAudioDevice> device = Start();
  {
    std::unique_lock<std::mutex> lock(device->_lock);
    device->_wake.wait(lock, [&] { return device->settled(); });
  }
  // Ready() logs the failure and sets _noted, so the destructor that runs on this return does not
  // log it again.
  if (!device->Ready()) return nullptr;
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  {
    const std::lock_guard<std::mutex> lock(_lock);
    // If the card is still opening, the worker finishes that first, then finds _closing already
    // set and closes without sleeping.
    _closing = true;
  }
  _wake.notify_all();
  if (_worker) SDL_WaitThread(_worker, nullptr);
  if (settled() && !isOpen()) Ready();  // a failure nobody heard of yet is still told
}

void SdlAudioDevice::Run() {
  const bool open = OpenOnWorker();
  {
    const std::lock_guard<std::mutex> lock(_lock);
    // The release store makes _mixer, _format and _failure visible to whoever reads the state with
    // acquire. Holding the lock keeps the change from slipping between Open()'s check and its
    // sleep, which would lose the wake-up.
    _state.store(open ? State::Open : State::Failed, std::memory_order_release);
  }
  _wake.notify_all();
  if (!open) return;
  std::unique_lock<std::mutex> lock(_lock);
  _wake.wait(lock, [&] { return _closing; });
  lock.unlock();
  CloseOnWorker();
}

// Each failing path undoes what it had started, so Run() has nothing to close after a false.
bool SdlAudioDevice::OpenOnWorker() {
  std::string error;
  const Mixer* mixer = LoadMixer(error);
  if (!mixer) {
    _failure = error;
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    _failure = SDL_GetError();
    return false;
  }
  if (mixer->OpenAudio(FREQUENCY, MIX_DEFAULT_FORMAT, OUTPUT_CHANNELS, BUFFER_FRAMES) != 0) {
    _failure = SDL_GetError();
    // This waits for SDL's device watcher, which is why it happens here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  mixer->AllocateChannels(FIRST_MIXER_CHANNELS);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // A stream is offered only in the sample format it is written in.
  if (mixer->QuerySpec(&frequency, &format, &channels) != 0 && format == AUDIO_S16SYS && channels > 0)
    _format = {frequency, channels};
  _mixer = mixer;
  return true;
}

void SdlAudioDevice::CloseOnWorker() {
  // The order matters: the hook goes first so the audio thread stops calling into this device,
  // channels halt before their chunks are freed, and chunks are freed while the mixer is still
  // open.
  _mixer->HookMusic(nullptr, nullptr);
  _mixer->HaltChannel(-1);
  for (auto& [clip, chunk] : _chunks)
    if (chunk) _mixer->FreeChunk(chunk);
  _chunks.clear();
  _mixer->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::isOpen() const { return _state.load(std::memory_order_acquire) == State::Open; }

bool SdlAudioDevice::Ready() const {
  const State state = _state.load(std::memory_order_acquire);
  if (state == State::Opening) return false;
  if (!_noted) {
    _noted = true;
    if (state == State::Failed) {
      Log::Warning("Audio: no sound device ({}); the game runs silent", _failure);
    } else {
      // Channels handed out while the card was opening get mixer channels now.
      const int wanted = static_cast<int>(_open.size());
      // AllocateChannels(-1) only reports the current count. With 20 channels handed out against
      // 16 in the mixer, this allocates 40.
      if (wanted > _mixer->AllocateChannels(-1)) _mixer->AllocateChannels(2 * wanted);
    }
  }
  return state == State::Open;
}

bool SdlAudioDevice::IsOpen(int channel) const {
  return channel >= 0 && channel < static_cast<int>(_open.size()) && _open[static_cast<std::size_t>(channel)];
}

// Reuses the lowest closed number before growing the list. A reused channel may still have its
// last owner's volume, hence the reset to full.
int SdlAudioDevice::OpenChannel() {
  auto free = std::find(_open.begin(), _open.end(), false);
  if (free == _open.end()) free = _open.insert(_open.end(), false);
  *free = true;
  const auto channel = static_cast<int>(free - _open.begin());
  if (!Ready()) return channel;
  // Channel 16 with 16 allocated, numbered 0 to 15, grows the mixer to 34.
  if (channel >= _mixer->AllocateChannels(-1)) _mixer->AllocateChannels(2 * (channel + 1));
  _mixer->HaltChannel(channel);
  _mixer->Volume(channel, MIX_MAX_VOLUME);
  return channel;
}

void SdlAudioDevice::CloseChannel(int channel) {
  if (!IsOpen(channel)) return;
  if (Ready()) _mixer->HaltChannel(channel);
  _open[static_cast<std::size_t>(channel)] = false;
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip) {
  if (auto found = _chunks.find(&clip); found != _chunks.end()) return found->second;
  // The final 1 makes SDL_mixer close the file handle itself.
  Mix_Chunk* chunk = _mixer->LoadWAV_RW(SDL_RWFromFile(clip.path().c_str(), "rb"), 1);
  if (!chunk) Log::Error("Audio: cannot read the sound {} ({})", clip.path().string(), SDL_GetError());
  // A null is stored too, so an unreadable file is tried and logged once rather than at every
  // play.
  _chunks.emplace(&clip, chunk);
  return chunk;
}

void SdlAudioDevice::Play(int channel, const AudioClip& clip, float volume, bool loop) {
  if (!IsOpen(channel) || !Ready()) return;
  // Halting before the lookup means a clip that cannot be read leaves the channel silent, not
  // playing its previous sound.
  _mixer->HaltChannel(channel);
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  _mixer->Volume(channel, MixerVolume(volume));
  // The loop count is the number of repeats: -1 repeats forever, 0 plays once. The last -1 sets no
  // time limit.
  _mixer->PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1);
}

void SdlAudioDevice::Stop(int channel) {
  if (IsOpen(channel) && Ready()) _mixer->HaltChannel(channel);
}

void SdlAudioDevice::SetVolume(int channel, float volume) {
  if (IsOpen(channel) && Ready()) _mixer->Volume(channel, MixerVolume(volume));
}

bool SdlAudioDevice::IsPlaying(int channel) const {
  return IsOpen(channel) && Ready() && _mixer->Playing(channel) != 0;
}

AudioDevice::StreamFormat SdlAudioDevice::streamFormat() const { return Ready() ? _format : StreamFormat{}; }

bool SdlAudioDevice::StartStream(StreamReader reader) {
  // The frequency stays 0 when the card opened in another sample format, so streams are refused
  // while clips still play.
  if (!Ready() || _format.frequency <= 0 || !reader) return false;
  // HookMusic takes the mixer's audio lock: no hook runs while the reader is replaced.
  _mixer->HookMusic(nullptr, nullptr);
  _stream = std::move(reader);
  _mixer->HookMusic(&SdlAudioDevice::MixStream, this);
  return true;
}

void SdlAudioDevice::StopStream() {
  // A reader is only ever set once the card is open, so before that there is nothing to stop.
  if (!isOpen()) return;
  // HookMusic takes the audio lock, so the hook is not running once it returns.
  _mixer->HookMusic(nullptr, nullptr);
  _stream = nullptr;
}

void SdlAudioDevice::MixStream(void* device, Uint8* bytes, int length) {
  auto* self = static_cast<SdlAudioDevice*>(device);
  const auto channels = static_cast<std::size_t>(self->_format.channels);
  // A frame is one sample for each channel: 4096 bytes of 16-bit stereo are 1024 frames. If the
  // reader returns 1000, 4000 bytes are filled and the last 96 are zeroed.
  const std::size_t frames = static_cast<std::size_t>(length) / (sizeof(std::int16_t) * channels);
  std::size_t got = 0;
  if (self->_stream) got = self->_stream(reinterpret_cast<std::int16_t*>(bytes), frames);
  // What the reader did not have is silence, not the buffer's old contents.
  const std::size_t filled = got * channels * sizeof(std::int16_t);
  if (filled < static_cast<std::size_t>(length))
    SDL_memset(bytes + filled, 0, static_cast<std::size_t>(length) - filled);
}

}  // namespace Engine
