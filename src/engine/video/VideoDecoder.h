#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/video/VideoCodec.h"

namespace Engine {

// Decodes a video file with FFmpeg on a worker thread: pictures into a fixed pool of frames (the
// queue never grows, the worker waits for the player to take a frame), sound into a bounded ring of
// interleaved signed 16-bit samples that the audio device's thread reads. Opening the file happens on
// the worker too, so starting a video costs the game's frame nothing; so does loading the library
// that holds the FFmpeg code (VideoCodec.h), when the first video plays.
class VideoDecoder {
 public:
  struct Options {
    std::size_t queueFrames = 6;  // pictures decoded ahead of the one shown
    int audioFrequency = 0;       // 0: the sound is not decoded
    int audioChannels = 2;
    std::filesystem::path codecLibrary;  // empty: the one installed beside the executable
  };
  enum class State { Opening, Open, Failed };

  VideoDecoder(std::filesystem::path file, Options options);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  State state() const;
  // Why the file could not be played, once state() is Failed.
  std::string error() const;
  // Known once Open.
  int width() const { return _width; }
  int height() const { return _height; }
  double duration() const { return _duration; }
  bool hasAudio() const { return _hasAudio; }

  // The oldest decoded frame not yet taken, or null.
  const VideoFrame* Next() const;
  // Makes Next() the current frame and gives the previous current frame back to the pool.
  void TakeNext();
  const VideoFrame* Current() const { return _current; }
  // Waits up to `seconds` for a frame to be decoded (or the end to be reached); for runs that must
  // see every frame whatever the machine's speed.
  bool WaitForNext(double seconds) const;
  // True once the worker has decoded the last frame; frames may still wait in the queue.
  bool endOfStream() const;

  // Sound for the device's thread: copies up to `frames` sample frames and returns how many it had.
  std::size_t ReadAudio(std::int16_t* samples, std::size_t frames);
  // Sample frames handed to the device so far.
  std::uint64_t audioFramesRead() const;

  std::size_t poolSize() const { return _pool.size(); }
  // The most frames ever waiting at once.
  std::size_t peakQueuedFrames() const;

 private:
  class Sink;
  void Run();
  bool Open(VideoCodec& codec);
  void Decode(VideoCodec& codec);
  void Fail(std::string reason);
  VideoFrame* FreeFrame();
  void PushPicture(VideoFrame* frame);
  bool PushSound(const std::int16_t* samples, std::size_t count);

  std::filesystem::path _file;
  Options _options;
  int _width = 0;
  int _height = 0;
  double _duration = 0;
  bool _hasAudio = false;

  mutable std::mutex _mutex;
  mutable std::condition_variable _changed;
  State _state = State::Opening;
  std::string _error;
  bool _stop = false;
  bool _endOfStream = false;
  std::vector<VideoFrame> _pool;
  std::vector<VideoFrame*> _free;
  std::vector<VideoFrame*> _queue;  // oldest first; never longer than the pool
  std::size_t _peakQueued = 0;
  VideoFrame* _current = nullptr;
  long _serial = 0;

  std::vector<std::int16_t> _ring;  // interleaved samples
  std::size_t _ringStart = 0;
  std::size_t _ringFill = 0;  // samples, not frames
  std::uint64_t _audioFramesRead = 0;

  std::thread _worker;
};

}  // namespace Engine
