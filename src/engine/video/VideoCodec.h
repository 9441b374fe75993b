#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What VideoDecoder and the library that reads the files share. The library is loaded when the first
// video plays, so that the program starts without FFmpeg's libraries; only this header and inline
// code cross between the two.
namespace Engine {

// One decoded picture, RGBA at the video's own size.
struct VideoFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows of width * 4 bytes, top row first, with padding after the last
  double time = 0;                 // seconds from the start of the video
  long serial = 0;                 // counts up with every frame decoded, so a renderer knows when to upload
};

// swscale's vector code writes a little past the last row of its output.
inline constexpr std::size_t VIDEO_FRAME_PADDING = 64;

// Where a codec puts what it decodes.
class VideoSink {
 public:
  // A frame of the pool to draw into (waits for one), or null once playback stops.
  virtual VideoFrame* FreeFrame() = 0;
  // Queues a frame from FreeFrame with its picture and time filled in.
  virtual void PushPicture(VideoFrame* frame) = 0;
  // Interleaved samples; waits for room, false once playback stops.
  virtual bool PushSound(const std::int16_t* samples, std::size_t count) = 0;

 protected:
  ~VideoSink() = default;
};

// Reads one file; used by one worker thread only.
class VideoCodec {
 public:
  struct Info {
    int width = 0;
    int height = 0;
    double duration = 0;
    bool hasAudio = false;
  };
  enum class Step { More, End, Stopped };

  virtual ~VideoCodec() = default;
  // audioFrequency 0: the sound is not decoded. On failure `error` says why, for the log.
  virtual bool Open(const std::string& path, int audioFrequency, int audioChannels, Info& info, std::string& error) = 0;
  // Reads and decodes one packet into the sink.
  virtual Step Decode(VideoSink& sink) = 0;
};

// The library's one exported function; it returns null for an interface version it was not built for.
inline constexpr int VIDEO_CODEC_INTERFACE = 1;
inline constexpr const char* VIDEO_CODEC_ENTRY = "tolvu_create_video_codec";
inline constexpr const char* VIDEO_CODEC_LIBRARY = "tolvu_video_ffmpeg.so";
using CreateVideoCodecFunction = VideoCodec* (*)(int interfaceVersion);

}  // namespace Engine
