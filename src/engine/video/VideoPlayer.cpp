#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/internal/Runtime.h"

namespace Engine {

namespace {

// How long a run that waits for its pictures waits for one before it gives the video up.
constexpr double LONGEST_WAIT = 10;
// Longer than the device takes between two reads; a sound that stops for longer has ended, or its
// decoder fell behind, and the pictures go on by game time rather than stop with it.
constexpr double LONGEST_SOUND_STALL = 0.25;
// How long the video may go on after its last picture.
constexpr double LONGEST_TAIL = 5;

struct Playback {
  std::unique_ptr<VideoDecoder> decoder;
  std::string file;  // as asked for, for the log
  Callback<void()> onComplete;
  double clock = 0;
  AudioDevice* streamDevice = nullptr;
  std::uint64_t streamSerial = 0;
  int streamFrequency = 0;
  double lastAudioClock = -1;
  double audioStalled = 0;  // game time since the sound last moved on
};

void StopSound(Playback& playback) {
  if (!playback.streamDevice) return;
  // A device destroyed while the video played stopped its stream then.
  const internal::Runtime* runtime = internal::Runtime::TryGet();
  if (runtime && runtime->audioDevice == playback.streamDevice &&
      playback.streamDevice->serial() == playback.streamSerial)
    playback.streamDevice->StopStream();
  playback.streamDevice = nullptr;
}

// One run's player; a video still playing when its Application ends stops with it, unannounced.
struct PlayerState : internal::RuntimeService {
  Playback playback;
  bool waitForPictures = false;
  ~PlayerState() override { StopSound(playback); }
};

PlayerState& State() { return internal::Runtime::Get().Service<PlayerState>(); }

// What plays, without making the player: renderers ask outside any Application too.
const Playback* Playing() {
  internal::Runtime* runtime = internal::Runtime::TryGet();
  const PlayerState* state = runtime ? runtime->FindService<PlayerState>() : nullptr;
  return state && state->playback.decoder ? &state->playback : nullptr;
}

// Ends what plays and runs its callback (unless its receiver is gone), leaving the player free for a
// video started from that callback.
void Finish() {
  Playback ended = std::move(State().playback);
  State().playback = Playback{};
  StopSound(ended);
  ended.decoder.reset();
  ended.onComplete();
}

void StartSound(Playback& playback) {
  AudioDevice& device = AudioDevice::Current();
  const AudioDevice::StreamFormat format = device.streamFormat();
  VideoDecoder* decoder = playback.decoder.get();
  if (format.frequency <= 0 || !decoder->hasAudio()) return;
  if (!device.StartStream(
          [decoder](std::int16_t* samples, std::size_t frames) { return decoder->ReadAudio(samples, frames); }))
    return;
  playback.streamDevice = &device;
  playback.streamSerial = device.serial();
  playback.streamFrequency = format.frequency;
}

}  // namespace

void VideoPlayer::Play(const std::filesystem::path& file, const Object* receiver, std::function<void()> onComplete,
                       bool sound) {
  Callback<void()> callback(receiver, std::move(onComplete));
  if (isPlaying()) Finish();
  const std::filesystem::path path = file.is_absolute() ? file : Resources::root() / file;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::is_regular_file(status)) {
    // A FIFO would hold the decoder's open for ever, a folder has nothing to play.
    const char* why = !std::filesystem::exists(status)        ? "there is no such file"
                      : std::filesystem::is_directory(status) ? "it is a folder"
                                                              : "it is not a regular file";
    Log::Error("Video: cannot play {}: {}", path.string(), why);
    callback();
    return;
  }
  Playback& playback = State().playback;
  playback.file = path.string();
  playback.onComplete = std::move(callback);
  // The sound is decoded only for a device that plays it; the device's format is read once, here.
  VideoDecoder::Options options;
  const AudioDevice::StreamFormat format = AudioDevice::Current().streamFormat();
  if (sound && format.frequency > 0 && format.channels > 0) {
    options.audioFrequency = format.frequency;
    options.audioChannels = format.channels;
  }
  playback.decoder = std::make_unique<VideoDecoder>(path, options);
}

bool VideoPlayer::isPlaying() { return Playing() != nullptr; }

bool VideoPlayer::isShowing() {
  const Playback* playback = Playing();
  return playback && (playback->decoder->Current() || playback->decoder->state() == VideoDecoder::State::Open);
}

void VideoPlayer::Stop() {
  if (isPlaying()) Finish();
}

void VideoPlayer::Update(double deltaTime) {
  if (!Playing()) return;
  Playback& playback = State().playback;
  VideoDecoder& decoder = *playback.decoder;
  // The game underneath sees no touch while the video lies over it; the press that ends the video
  // is forgotten with its lift. The back button ends it as a touch does, and goes no further.
  bool ended = Input::anyKeyDown() || Input::backPressed();
  for (int i = 0; i < Input::touchCount(); ++i) ended = ended || Input::GetTouch(i).phase == TouchPhase::Began;
  Input::ForgetTouches();
  if (ended) {
    Finish();
    return;
  }

  if (State().waitForPictures && decoder.state() == VideoDecoder::State::Opening) decoder.WaitForNext(LONGEST_WAIT);
  switch (decoder.state()) {
    case VideoDecoder::State::Opening: return;
    case VideoDecoder::State::Failed:
      Log::Error("Video: cannot play {}: {}", playback.file, decoder.error());
      Finish();
      return;
    case VideoDecoder::State::Open: break;
  }
  if (!playback.streamDevice && playback.lastAudioClock < 0) {
    StartSound(playback);
    playback.lastAudioClock = 0;
  } else {
    // While the sound plays it is the clock, and the pictures wait for it between the device's
    // reads; where it has ended, or stalled for longer than a read takes, game time goes on.
    const double audioClock = playback.streamDevice ? static_cast<double>(decoder.audioFramesRead()) /
                                                          static_cast<double>(playback.streamFrequency)
                                                    : -1;
    if (audioClock > playback.lastAudioClock) {
      playback.clock = audioClock;
      playback.audioStalled = 0;
    } else if (!playback.streamDevice || (playback.audioStalled += deltaTime) > LONGEST_SOUND_STALL) {
      playback.clock += deltaTime;
    }
    if (audioClock >= 0) playback.lastAudioClock = audioClock;
  }

  for (;;) {
    const VideoFrame* next = decoder.Next();
    if (!next && State().waitForPictures && !decoder.endOfStream()) {
      if (!decoder.WaitForNext(LONGEST_WAIT)) {
        Log::Error("Video: cannot play {}: no picture came within {} s", playback.file, LONGEST_WAIT);
        Finish();
        return;
      }
      continue;
    }
    if (!next || next->time > playback.clock + 1e-6) break;
    decoder.TakeNext();
  }
  if (decoder.endOfStream() && !decoder.Next()) {
    const VideoFrame* last = decoder.Current();
    // Opened, but not one picture decoded: nothing would show until the file's claimed end.
    if (!last) {
      Log::Error("Video: cannot play {}: none of its pictures decode", playback.file);
      Finish();
      return;
    }
    // The sound may run a little past the last picture; a damaged header's length does not hold the
    // last picture on screen.
    const double end = std::max(last->time, std::min(decoder.duration(), last->time + LONGEST_TAIL));
    if (playback.clock >= end - 1e-6) Finish();
  }
}

const VideoFrame* VideoPlayer::frame() {
  const Playback* playback = Playing();
  return playback ? playback->decoder->Current() : nullptr;
}

double VideoPlayer::time() {
  const Playback* playback = Playing();
  return playback ? playback->clock : 0;
}

const VideoDecoder* VideoPlayer::decoder() {
  const Playback* playback = Playing();
  return playback ? playback->decoder.get() : nullptr;
}

void VideoPlayer::WaitForPictures(bool wait) { State().waitForPictures = wait; }

}  // namespace Engine
