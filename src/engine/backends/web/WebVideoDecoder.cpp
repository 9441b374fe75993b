// The browser build has no FFmpeg, and its player (WebVideoPlayer) hands videos to the page's own
// video element: a decoder made here fails to open.
#include "engine/video/VideoDecoder.h"

namespace Engine {

VideoDecoder::VideoDecoder(std::filesystem::path file, Options options) : _file(std::move(file)), _options(options) {
  _state = State::Failed;
  _error = "this build does not decode video";
  _endOfStream = true;
}

VideoDecoder::~VideoDecoder() = default;

VideoDecoder::State VideoDecoder::state() const { return _state; }
std::string VideoDecoder::error() const { return _error; }
const VideoFrame* VideoDecoder::Next() const { return nullptr; }
void VideoDecoder::TakeNext() {}
bool VideoDecoder::WaitForNext(double) const { return false; }
bool VideoDecoder::endOfStream() const { return true; }
std::size_t VideoDecoder::peakQueuedFrames() const { return 0; }
std::size_t VideoDecoder::ReadAudio(std::int16_t*, std::size_t) { return 0; }
std::uint64_t VideoDecoder::audioFramesRead() const { return 0; }

}  // namespace Engine
