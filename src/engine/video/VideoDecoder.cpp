#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <chrono>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace Engine {

namespace {

// Larger pictures are not a video this game ships; refusing them bounds the pool's memory.
constexpr int MAX_SIDE = 4096;
// swscale's vector code writes a little past the last row of its output.
constexpr std::size_t OUTPUT_PADDING = 64;
// Sound decoded ahead of the device, in seconds.
constexpr double AUDIO_AHEAD = 1.0;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

struct VideoDecoder::Codecs {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int videoStream = -1;
  int audioStream = -1;
  double videoTimeBase = 0;
  double videoStart = 0;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;

  ~Codecs() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resampler);
    sws_freeContext(scaler);
    avcodec_free_context(&audio);
    avcodec_free_context(&video);
    avformat_close_input(&format);
  }
};

VideoDecoder::VideoDecoder(std::filesystem::path file, Options options) : _file(std::move(file)), _options(options) {
  _options.queueFrames = std::max<std::size_t>(1, _options.queueFrames);
  // FFmpeg's own messages would add lines of its own to the one the player logs.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
  _worker = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
  {
    const std::lock_guard lock(_mutex);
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
    if (_current) _free.push_back(_current);
    _current = _queue.front();
    _queue.erase(_queue.begin());
  }
  _changed.notify_all();
}

bool VideoDecoder::WaitForNext(double seconds) const {
  std::unique_lock lock(_mutex);
  return _changed.wait_for(lock, std::chrono::duration<double>(seconds),
                           [this] { return !_queue.empty() || _endOfStream || _state == State::Failed; });
}

bool VideoDecoder::endOfStream() const {
  const std::lock_guard lock(_mutex);
  return _endOfStream;
}

std::size_t VideoDecoder::queuedFrames() const {
  const std::lock_guard lock(_mutex);
  return _queue.size();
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
  Codecs codecs;
  if (!Open(codecs)) return;
  Decode(codecs);
}

bool VideoDecoder::Open(Codecs& codecs) {
  const std::string path = _file.string();
  if (const int code = avformat_open_input(&codecs.format, path.c_str(), nullptr, nullptr); code < 0) {
    Fail("it does not decode as a video (" + AvError(code) + ")");
    return false;
  }
  if (const int code = avformat_find_stream_info(codecs.format, nullptr); code < 0) {
    Fail("it does not decode as a video (" + AvError(code) + ")");
    return false;
  }
  const AVCodec* videoCodec = nullptr;
  codecs.videoStream = av_find_best_stream(codecs.format, AVMEDIA_TYPE_VIDEO, -1, -1, &videoCodec, 0);
  if (codecs.videoStream < 0 || !videoCodec) {
    Fail("it has no pictures that can be decoded");
    return false;
  }
  const AVStream* stream = codecs.format->streams[codecs.videoStream];
  codecs.video = avcodec_alloc_context3(videoCodec);
  if (!codecs.video || avcodec_parameters_to_context(codecs.video, stream->codecpar) < 0) {
    Fail("cannot set up the picture decoder");
    return false;
  }
  codecs.video->thread_count = 2;
  if (const int code = avcodec_open2(codecs.video, videoCodec, nullptr); code < 0) {
    Fail("its pictures do not decode (" + AvError(code) + ")");
    return false;
  }
  const int width = codecs.video->width, height = codecs.video->height;
  if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
    Fail("a picture size of " + std::to_string(width) + "x" + std::to_string(height) + " is not played");
    return false;
  }
  codecs.videoTimeBase = av_q2d(stream->time_base);
  codecs.videoStart = stream->start_time == AV_NOPTS_VALUE ? 0 : static_cast<double>(stream->start_time);
  codecs.scaler = sws_getContext(width, height, codecs.video->pix_fmt, width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                 nullptr, nullptr, nullptr);
  if (!codecs.scaler) {
    Fail("cannot convert its pictures");
    return false;
  }

  if (_options.audioFrequency > 0) {
    const AVCodec* audioCodec = nullptr;
    codecs.audioStream = av_find_best_stream(codecs.format, AVMEDIA_TYPE_AUDIO, -1, codecs.videoStream, &audioCodec, 0);
    if (codecs.audioStream >= 0 && audioCodec) {
      codecs.audio = avcodec_alloc_context3(audioCodec);
      AVChannelLayout layout{};
      av_channel_layout_default(&layout, _options.audioChannels);
      // A sound that cannot be decoded leaves a silent video, not none.
      if (!codecs.audio ||
          avcodec_parameters_to_context(codecs.audio, codecs.format->streams[codecs.audioStream]->codecpar) < 0 ||
          avcodec_open2(codecs.audio, audioCodec, nullptr) < 0 ||
          swr_alloc_set_opts2(&codecs.resampler, &layout, AV_SAMPLE_FMT_S16, _options.audioFrequency,
                              &codecs.audio->ch_layout, codecs.audio->sample_fmt, codecs.audio->sample_rate, 0,
                              nullptr) < 0 ||
          swr_init(codecs.resampler) < 0) {
        avcodec_free_context(&codecs.audio);
        swr_free(&codecs.resampler);
        codecs.audioStream = -1;
      }
    } else {
      codecs.audioStream = -1;
    }
  }
  codecs.packet = av_packet_alloc();
  codecs.frame = av_frame_alloc();
  if (!codecs.packet || !codecs.frame) {
    Fail("out of memory");
    return false;
  }

  {
    const std::lock_guard lock(_mutex);
    _width = width;
    _height = height;
    _duration = codecs.format->duration > 0 ? static_cast<double>(codecs.format->duration) / AV_TIME_BASE : 0;
    _hasAudio = codecs.audioStream >= 0;
    // The whole memory of playback is taken here: the pool, and the ring for the sound.
    _pool.resize(_options.queueFrames + 2);
    for (VideoFrame& frame : _pool) {
      frame.width = width;
      frame.height = height;
      frame.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 + OUTPUT_PADDING, 0);
      _free.push_back(&frame);
    }
    _queue.reserve(_pool.size());
    if (_hasAudio)
      _ring.assign(static_cast<std::size_t>(AUDIO_AHEAD * _options.audioFrequency) *
                       static_cast<std::size_t>(_options.audioChannels),
                   0);
    _state = State::Open;
  }
  _changed.notify_all();
  return true;
}

void VideoDecoder::Decode(Codecs& codecs) {
  bool reading = true;
  while (reading) {
    {
      const std::lock_guard lock(_mutex);
      if (_stop) return;
    }
    const int read = av_read_frame(codecs.format, codecs.packet);
    if (read < 0) {
      // The end (or a damaged tail): what the decoders still hold comes out.
      reading = false;
      av_packet_unref(codecs.packet);
    }
    AVCodecContext* codec = nullptr;
    if (!reading || codecs.packet->stream_index == codecs.videoStream) {
      codec = codecs.video;
      if (avcodec_send_packet(codec, reading ? codecs.packet : nullptr) >= 0)
        while (avcodec_receive_frame(codec, codecs.frame) >= 0)
          if (!EmitPicture(codecs)) return;
    }
    if (codecs.audio && (!reading || codecs.packet->stream_index == codecs.audioStream)) {
      codec = codecs.audio;
      if (avcodec_send_packet(codec, reading ? codecs.packet : nullptr) >= 0)
        while (avcodec_receive_frame(codec, codecs.frame) >= 0)
          if (!EmitSound(codecs)) return;
    }
    av_packet_unref(codecs.packet);
  }
  {
    const std::lock_guard lock(_mutex);
    _endOfStream = true;
  }
  _changed.notify_all();
}

bool VideoDecoder::EmitPicture(Codecs& codecs) {
  AVFrame* decoded = codecs.frame;
  VideoFrame* target = nullptr;
  {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _stop || !_free.empty(); });
    if (_stop) return false;
    target = _free.back();
    _free.pop_back();
  }
  // Frames whose size changed mid-stream are drawn into the size the pool was made for.
  if (decoded->width != _width || decoded->height != _height) {
    sws_freeContext(codecs.scaler);
    codecs.scaler = sws_getContext(decoded->width, decoded->height, static_cast<AVPixelFormat>(decoded->format), _width,
                                   _height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  }
  if (codecs.scaler) {
    std::uint8_t* planes[4] = {target->rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {_width * 4, 0, 0, 0};
    sws_scale(codecs.scaler, decoded->data, decoded->linesize, 0, decoded->height, planes, strides);
  }
  const std::int64_t pts = decoded->best_effort_timestamp;
  target->time = pts == AV_NOPTS_VALUE ? 0 : (static_cast<double>(pts) - codecs.videoStart) * codecs.videoTimeBase;
  av_frame_unref(decoded);
  {
    const std::lock_guard lock(_mutex);
    target->serial = ++_serial;
    _queue.push_back(target);
    _peakQueued = std::max(_peakQueued, _queue.size());
  }
  _changed.notify_all();
  return true;
}

bool VideoDecoder::EmitSound(Codecs& codecs) {
  AVFrame* decoded = codecs.frame;
  const int capacity = swr_get_out_samples(codecs.resampler, decoded->nb_samples);
  const auto channels = static_cast<std::size_t>(_options.audioChannels);
  _converted.resize(static_cast<std::size_t>(std::max(capacity, 0)) * channels);
  std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(_converted.data())};
  const int produced = swr_convert(codecs.resampler, out, capacity,
                                   const_cast<const std::uint8_t**>(decoded->extended_data), decoded->nb_samples);
  av_frame_unref(decoded);
  if (produced <= 0) return true;
  std::size_t samples = static_cast<std::size_t>(produced) * channels, written = 0;
  while (written < samples) {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _stop || _ringFill < _ring.size(); });
    if (_stop) return false;
    const std::size_t room = std::min(_ring.size() - _ringFill, samples - written);
    for (std::size_t i = 0; i < room; ++i) _ring[(_ringStart + _ringFill + i) % _ring.size()] = _converted[written + i];
    _ringFill += room;
    written += room;
  }
  return true;
}

}  // namespace Engine
