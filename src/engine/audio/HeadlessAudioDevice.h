#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace Engine {

// Plays nothing aloud: a clip counts as playing for its length in game time (Time::timeAsDouble()),
// so the game behaves as it does with a sound card, frame for frame. Every start is recorded, which
// is what tests and scripted runs observe instead of hearing.
class HeadlessAudioDevice : public AudioDevice {
 public:
  struct Start {
    int channel = 0;
    std::string_view clip;  // the clip's resource path; clips are never freed, so this stays valid
    float volume = 0;
    bool loop = false;
    double time = 0;  // game time of the start
    bool operator==(const Start&) const = default;
  };

  int OpenChannel() override;
  void CloseChannel(int channel) override;
  void Play(int channel, const AudioClip& clip, float volume, bool loop) override;
  void Stop(int channel) override;
  void SetVolume(int channel, float volume) override;
  bool IsPlaying(int channel) const override;

  // A long scripted run would otherwise grow the record without end; past this many starts the
  // older half is dropped.
  static constexpr std::size_t MAX_RECORDED = 8192;

  // Every Play since construction or the last ClearRecord (at most the latest MAX_RECORDED), in
  // call order.
  const std::vector<Start>& started() const { return _started; }
  // Starts and stops of clips in call order, for a record of what sounded when; a stop counts only
  // where it ended a clip that was still sounding (a loop, or an effect cut short).
  struct Change {
    double time = 0;
    std::string_view clip;
    bool loop = false;
    bool stop = false;
    bool operator==(const Change&) const = default;
  };
  const std::vector<Change>& changes() const { return _changes; }

  // The resource paths of started(), for comparing a whole sequence at once.
  std::vector<std::string> StartedClips() const;
  void ClearRecord() {
    _started.clear();
    _changes.clear();
  }

  float Volume(int channel) const;
  int openChannels() const;

 private:
  struct Channel {
    bool open = false;
    bool playing = false;
    bool loop = false;
    float volume = 1;
    double endTime = 0;
    std::string_view clip;
  };

  void Note(const Change& change);

  Channel* Find(int channel);
  const Channel* Find(int channel) const;

  std::vector<Channel> _channels;
  std::vector<Start> _started;
  std::vector<Change> _changes;
};

}  // namespace Engine
