/*
 * Runs one worker thread that loads the codec library, opens the file and decodes packet by packet
 * until the end or a stop. The codec hands its results back through Sink: it borrows a frame with
 * FreeFrame, queues it with PushPicture and writes samples with PushSound, while the player takes
 * pictures with Next and TakeNext and the sound device drains ReadAudio. One mutex guards the
 * queue, the free list and the ring, and one condition variable wakes both sides. Full buffers
 * hold the worker back instead of growing.
 */
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

#include "engine/internal/SharedLibrary.h"

namespace Engine {

namespace {

// Sound decoded ahead of the device, in seconds.
constexpr double AUDIO_AHEAD = 1.0;

struct CodecLibrary {
  CreateVideoCodecFunction create = nullptr;
  std::string failure;
};

std::filesystem::path InstalledCodecLibrary() {
  std::error_code ignored;
  // Symbolic links are resolved, so the library is sought beside the real executable; on an error
  // the path comes back empty instead of throwing.
  const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ignored);
  // Never a relative name: the loader would look for it along a search path the user controls.
  return exe.empty() ? std::filesystem::path("/proc/self/exe") / VIDEO_CODEC_LIBRARY
                     : exe.parent_path() / VIDEO_CODEC_LIBRARY;
}

// Each library is loaded once and stays; a library that failed is not tried again either.
const CodecLibrary& LoadCodecLibrary(const std::filesystem::path& file) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, CodecLibrary> libraries;
  // Held through the whole load: a second decoder starting meanwhile waits for the finished entry
  // and never sees a half-filled one.
  const std::lock_guard lock(mutex);
  // The entry exists before the load is tried, so a failure stays recorded for the next call. Map
  // nodes do not move, which keeps the returned reference valid after the lock is gone.
  const auto [entry, added] = libraries.try_emplace(file);
  CodecLibrary& library = entry->second;
  if (!added) return library;
  // A path without a slash would be looked for along the loader's search path.
  const std::string path = file.has_parent_path() ? file.string() : "./" + file.string();
  std::string why;
  internal::SharedLibrary loaded = internal::SharedLibrary::Open(path, why);
  if (!loaded) {
    library.failure = "the video library cannot be loaded (" + why + ")";
    return library;
  }
  if (!loaded.Find(VIDEO_CODEC_ENTRY, library.create)) {
    library.failure = "the video library " + file.string() + " has no " + VIDEO_CODEC_ENTRY;
    loaded.Close();
  }
  return library;
}

}  // namespace

// What the codec calls back, on the worker.
class VideoDecoder::Sink final : public VideoSink {
 public:
  explicit Sink(VideoDecoder& decoder) : _decoder(decoder) {}
  virtual ~Sink() = default;
  VideoFrame* FreeFrame() override { return _decoder.FreeFrame(); }
  void PushPicture(VideoFrame* frame) override { _decoder.PushPicture(frame); }
  bool PushSound(const std::int16_t* samples, std::size_t count) override { return _decoder.PushSound(samples, count); }

 private:
  VideoDecoder& _decoder;
};

VideoDecoder::VideoDecoder(std::filesystem::path file, Options options) : _file(std::move(file)), _options(options) {
  _options.queueFrames = std::max<std::size_t>(1, _options.queueFrames);
  // Started last, since Run reads the options as soon as it begins.
  _worker = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
  {
    const std::lock_guard lock(_mutex);
    // Set under the lock, so a worker about to sleep cannot miss it. A worker busy in the codec
    // notices only at its next callback or between packets, and the join waits that long.
    _stop = true;
  }
  _changed.notify_all();
  _worker.join();
}

VideoDecoder::State VideoDecoder::state() const {
  const std::lock_guard lock(_mutex);
  return _state;
}

std::string VideoDecoder::error() const {
  const std::lock_guard lock(_mutex);
  return _error;
}

const VideoFrame* VideoDecoder::Next() const {
  const std::lock_guard lock(_mutex);
  return _queue.empty() ? nullptr : _queue.front();
}

void VideoDecoder::TakeNext() {
  {
    const std::lock_guard lock(_mutex);
    if (_queue.empty()) return;
    // The shown frame returns to the pool only when another replaces it, so the worker cannot draw
    // over it while it is current.
    if (_current) _free.push_back(_current);
    _current = _queue.front();
    _queue.erase(_queue.begin());
  }
  _changed.notify_all();
}

bool VideoDecoder::WaitForNext(double seconds) const {
  std::unique_lock lock(_mutex);
  // Also true at the end or after a failure, so a caller must still check Next() for null.
  return _changed.wait_for(lock, std::chrono::duration<double>(seconds),
                           [this] { return !_queue.empty() || _endOfStream || _state == State::Failed; });
}

bool VideoDecoder::endOfStream() const {
  const std::lock_guard lock(_mutex);
  return _endOfStream;
}

std::size_t VideoDecoder::peakQueuedFrames() const {
  const std::lock_guard lock(_mutex);
  return _peakQueued;
}

std::size_t VideoDecoder::ReadAudio(std::int16_t* samples, std::size_t frames) {
  const auto channels = static_cast<std::size_t>(_options.audioChannels);
  std::size_t copied = 0;
  {
    const std::lock_guard lock(_mutex);
    if (_ring.empty()) return 0;
    // Counted in samples, not frames. Never waits: a short ring gives a short read. With a ring of
    // 10, start 8 and 6 samples wanted, the loop copies 2, wraps to 0, copies 4 and leaves the
    // start at 4.
    const std::size_t wanted = std::min(frames * channels, _ringFill);
    while (copied < wanted) {
      const std::size_t run = std::min(wanted - copied, _ring.size() - _ringStart);
      std::copy_n(_ring.begin() + static_cast<std::ptrdiff_t>(_ringStart), run, samples + copied);
      _ringStart = (_ringStart + run) % _ring.size();
      copied += run;
    }
    _ringFill -= copied;
    _audioFramesRead += copied / channels;
  }
  _changed.notify_all();
  return copied / channels;
}

std::uint64_t VideoDecoder::audioFramesRead() const {
  const std::lock_guard lock(_mutex);
  return _audioFramesRead;
}

void VideoDecoder::Fail(std::string reason) {
  {
    const std::lock_guard lock(_mutex);
    _state = State::Failed;
    _error = std::move(reason);
  }
  _changed.notify_all();
}

void VideoDecoder::Run() {
  const CodecLibrary& library =
      LoadCodecLibrary(_options.codecLibrary.empty() ? InstalledCodecLibrary() : _options.codecLibrary);
  if (!library.create) {
    Fail(library.failure);
    return;
  }
  const std::unique_ptr<VideoCodec> codec(library.create(VIDEO_CODEC_INTERFACE));
  if (!codec) {
    Fail("the video library is of another version");
    return;
  }
  if (!Open(*codec)) return;
  Decode(*codec);
}

bool VideoDecoder::Open(VideoCodec& codec) {
  VideoCodec::Info info;
  std::string error;
  // Called without the lock, so state() answers at once while a slow file opens.
  if (!codec.Open(_file.string(), _options.audioFrequency, _options.audioChannels, info, error)) {
    Fail(std::move(error));
    return false;
  }
  {
    const std::lock_guard lock(_mutex);
    _width = info.width;
    _height = info.height;
    _duration = info.duration;
    _hasAudio = info.hasAudio;
    // The whole memory of playback is taken here: the pool, and the ring for the sound.
    _pool.resize(_options.queueFrames + 2);
    // The pool must not be resized after this, as the free list, the queue and the current frame
    // point into it. For 6 queued frames it holds 8: one more for the picture shown and one for
    // the picture being decoded.
    for (VideoFrame& frame : _pool) {
      frame.width = _width;
      frame.height = _height;
      // Widened before multiplying, so a large picture cannot overflow int; 1920 by 1080 takes
      // 8,294,400 bytes plus the padding.
      frame.rgba.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4 + VIDEO_FRAME_PADDING,
                        0);
      _free.push_back(&frame);
    }
    _queue.reserve(_pool.size());
    // At 48000 Hz in stereo this is 96000 samples.
    if (_hasAudio)
      _ring.assign(static_cast<std::size_t>(AUDIO_AHEAD * _options.audioFrequency) *
                       static_cast<std::size_t>(_options.audioChannels),
                   0);
    // Whoever sees Open through state() finds the size, duration and pool already set; they do not
    // change afterwards.
    _state = State::Open;
  }
  _changed.notify_all();
  return true;
}

void VideoDecoder::Decode(VideoCodec& codec) {
  Sink sink(*this);
  for (;;) {
    {
      const std::lock_guard lock(_mutex);
      if (_stop) return;
    }
    // The lock must be free here, because the sink's callbacks take it themselves.
    const VideoCodec::Step step = codec.Decode(sink);
    if (step == VideoCodec::Step::Stopped) return;
    if (step == VideoCodec::Step::End) break;
  }
  {
    const std::lock_guard lock(_mutex);
    _endOfStream = true;
  }
  _changed.notify_all();
}

VideoFrame* VideoDecoder::FreeFrame() {
  std::unique_lock lock(_mutex);
  _changed.wait(lock, [this] { return _stop || !_free.empty(); });
  // A stop wins even when frames are free, so the codec gives up promptly.
  if (_stop) return nullptr;
  VideoFrame* frame = _free.back();
  _free.pop_back();
  return frame;
}

void VideoDecoder::PushPicture(VideoFrame* frame) {
  {
    const std::lock_guard lock(_mutex);
    // Frames are reused, so the pointer alone cannot tell a new picture; the first serial is 1.
    frame->serial = ++_serial;
    _queue.push_back(frame);
    _peakQueued = std::max(_peakQueued, _queue.size());
  }
  _changed.notify_all();
}

bool VideoDecoder::PushSound(const std::int16_t* samples, std::size_t count) {
  std::size_t written = 0;
  while (written < count) {
    // Locked anew for each piece, so a block larger than the ring goes in as the device drains it.
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _stop || _ringFill < _ring.size(); });
    if (_stop) return false;
    const std::size_t room = std::min(_ring.size() - _ringFill, count - written);
    // At most two runs: to the end of the ring, then from its start.
    const std::size_t end = (_ringStart + _ringFill) % _ring.size();
    // With a ring of 10, start 7, fill 1 and 5 samples to write, the end is 8: 2 go there and 3 at
    // the start.
    const std::size_t first = std::min(room, _ring.size() - end);
    std::copy_n(samples + written, first, _ring.begin() + static_cast<std::ptrdiff_t>(end));
    std::copy_n(samples + written + first, room - first, _ring.begin());
    // No wake-up follows, since nobody sleeps waiting for sound.
    _ringFill += room;
    written += room;
  }
  return true;
}

}  // namespace Engine
