// Feeds arbitrary bytes to the video library as a file: it is opened and decoded to its end (or a
// bounded number of packets) into a pool of one frame. Besides the sanitizers' checks, a file that
// opens must have a size within the limits, and one that does not must say why.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/video/VideoCodec.h"

extern "C" Engine::VideoCodec* tolvu_create_video_codec(int interfaceVersion);

namespace {

// Takes every picture into one frame of the opened size, and every sound.
class OneFrameSink final : public Engine::VideoSink {
 public:
  explicit OneFrameSink(const Engine::VideoCodec::Info& info) {
    frame.width = info.width;
    frame.height = info.height;
    frame.rgba.assign(
        static_cast<std::size_t>(info.width) * static_cast<std::size_t>(info.height) * 4 + Engine::VIDEO_FRAME_PADDING,
        0);
  }
  Engine::VideoFrame* FreeFrame() override { return &frame; }
  void PushPicture(Engine::VideoFrame* pushed) override {
    if (pushed != &frame || !(pushed->time >= 0)) {
      std::fprintf(stderr, "a picture that is not the pool's, or before the start\n");
      std::abort();
    }
  }
  bool PushSound(const std::int16_t*, std::size_t) override { return true; }
  Engine::VideoFrame frame;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The library opens a path; a file in memory has one.
  const int fd = ::memfd_create("video", MFD_CLOEXEC);
  if (fd < 0) return 0;
  for (std::size_t done = 0; done < size;) {
    const ssize_t wrote = ::write(fd, data + done, size - done);
    if (wrote <= 0) {
      ::close(fd);
      return 0;
    }
    done += static_cast<std::size_t>(wrote);
  }
  const std::unique_ptr<Engine::VideoCodec> codec(tolvu_create_video_codec(Engine::VIDEO_CODEC_INTERFACE));
  Engine::VideoCodec::Info info;
  std::string error;
  if (codec->Open("/proc/self/fd/" + std::to_string(fd), 44100, 2, info, error)) {
    if (info.width <= 0 || info.height <= 0 || info.width > 2048 || info.height > 2048) {
      std::fprintf(stderr, "a video of %dx%d was opened\n", info.width, info.height);
      std::abort();
    }
    OneFrameSink sink(info);
    for (int packets = 0; packets < 500 && codec->Decode(sink) == Engine::VideoCodec::Step::More; ++packets) {
    }
  } else if (error.empty()) {
    std::fprintf(stderr, "a refused video without a reason\n");
    std::abort();
  }
  ::close(fd);
  return 0;
}
