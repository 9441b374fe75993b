#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace Engine {

// The sound card through SDL_mixer: one mixer channel per open channel, each clip's samples read
// from its file the first time it plays and kept.
//
// Opening and closing a sound card can take a tenth of a second (without one, SDL waits for its
// device watcher), so both happen on a worker thread of the device, and SDL_mixer itself is loaded
// there: the game's first frame needs neither. Until the card is open, channels are handed out as
// usual and sounds asked for are dropped, as a muted device would.
class SdlAudioDevice : public AudioDevice {
 public:
  // Starts opening the sound card and returns at once.
  static std::unique_ptr<SdlAudioDevice> Start();
  // Opens the sound card and waits for it: the device, or null after a line saying that the game
  // runs silent when there is no sound card.
  static std::unique_ptr<SdlAudioDevice> Open();
  // Closes the sound card on the worker and waits for it.
  ~SdlAudioDevice() override;

  int OpenChannel() override;
  void CloseChannel(int channel) override;
  void Play(int channel, const AudioClip& clip, float volume, bool loop) override;
  void Stop(int channel) override;
  void SetVolume(int channel, float volume) override;
  bool IsPlaying(int channel) const override;
  // Nothing until the card is open.
  StreamFormat streamFormat() const override;
  // The stream plays through SDL_mixer's music hook, mixed with the channels.
  bool StartStream(StreamReader reader) override;
  void StopStream() override;

  // True once the card is open; false while it opens and when there is none.
  bool isOpen() const;
  // True once opening has ended, either way.
  bool settled() const { return _state.load(std::memory_order_acquire) != State::Opening; }

  // The few SDL_mixer calls the device makes, looked up in the library once it is loaded.
  struct Mixer;

 private:
  enum class State { Opening, Open, Failed };

  SdlAudioDevice() = default;
  static void MixStream(void* device, Uint8* bytes, int length);
  void Run();
  bool OpenOnWorker();
  void CloseOnWorker();
  // Main thread: whether the card can be used now; notes the outcome of opening the first time it is
  // known.
  bool Ready() const;
  bool IsOpen(int channel) const;
  Mix_Chunk* ChunkFor(const AudioClip& clip);

  std::atomic<State> _state{State::Opening};
  std::string _failure;  // written by the worker before _state becomes Failed
  const Mixer* _mixer = nullptr;
  mutable bool _noted = false;
  StreamFormat _format;  // written by the worker before _state becomes Open
  StreamReader _stream;  // read on SDL's audio thread, changed only with the audio locked
  std::vector<bool> _open;
  std::unordered_map<const AudioClip*, Mix_Chunk*> _chunks;  // null: the file could not be read
  std::mutex _lock;
  std::condition_variable _wake;
  bool _closing = false;
  // An SDL thread, so that SDL frees what it keeps per thread (its error text) when it ends.
  SDL_Thread* _worker = nullptr;
};

}  // namespace Engine
