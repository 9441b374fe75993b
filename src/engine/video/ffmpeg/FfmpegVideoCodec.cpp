// The FFmpeg half of VideoDecoder, built as a library of its own that the decoder loads on its worker.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/video/VideoCodec.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

using Engine::VideoCodec;
using Engine::VideoFrame;
using Engine::VideoSink;

// Larger pictures are not a video this game ships; refusing them bounds the pool's memory (a frame
// of the largest is 9 MB, the pool of eight 75 MB).
constexpr int MAX_SIDE = 2048;
constexpr std::int64_t MAX_PIXELS = 2048 * 1152;
// A damaged time stamp must not hold a picture back for ever: no picture waits longer than this
// after the one before it.
constexpr double LONGEST_GAP = 5;

bool Playable(int width, int height) {
  return width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE &&
         static_cast<std::int64_t>(width) * height <= MAX_PIXELS;
}

std::string SizeRefused(int width, int height) {
  // A size too large to probe comes back as none.
  if (width <= 0 || height <= 0) return "its picture size is unknown";
  return "a picture size of " + std::to_string(width) + "x" + std::to_string(height) + " is not played";
}

// The scaler asserts on a format it does not know, rather than fail; a stream whose frames could not
// be probed reports none.
bool Convertible(int format) {
  return format != AV_PIX_FMT_NONE && av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format)) &&
         sws_isSupportedInput(static_cast<AVPixelFormat>(format)) > 0;
}

// The buffer starts zeroed, so the returned string is terminated whatever av_strerror writes into
// it.
std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

class FfmpegVideoCodec final : public VideoCodec {
 public:
  // Open can fail at any step and leaves the cleanup to this destructor. That works because the
  // pointers start as null and these FFmpeg calls accept null.
  ~FfmpegVideoCodec() override {
    av_frame_free(&_frame);
    av_packet_free(&_packet);
    swr_free(&_resampler);
    sws_freeContext(_scaler);
    avcodec_free_context(&_audio);
    avcodec_free_context(&_video);
    avformat_close_input(&_format);
  }

  bool Open(const std::string& path, int audioFrequency, int audioChannels, Info& info, std::string& error) override {
    _audioChannels = audioChannels;
    if (const int code = avformat_open_input(&_format, path.c_str(), nullptr, nullptr); code < 0) {
      error = "it does not decode as a video (" + AvError(code) + ")";
      return false;
    }
    if (const int code = avformat_find_stream_info(_format, nullptr); code < 0) {
      error = "it does not decode as a video (" + AvError(code) + ")";
      return false;
    }
    const AVCodec* videoCodec = nullptr;
    _videoStream = av_find_best_stream(_format, AVMEDIA_TYPE_VIDEO, -1, -1, &videoCodec, 0);
    if (_videoStream < 0 || !videoCodec) {
      error = "it has no pictures that can be decoded";
      return false;
    }
    const AVStream* stream = _format->streams[_videoStream];
    const AVCodecParameters* parameters = stream->codecpar;
    // Every property of the stream is checked before it is used: a damaged file can promise any size,
    // any format and any time base.
    if (!Playable(parameters->width, parameters->height)) {
      error = SizeRefused(parameters->width, parameters->height);
      return false;
    }
    if (stream->time_base.num <= 0 || stream->time_base.den <= 0) {
      error = "its pictures have no time base";
      return false;
    }
    _video = avcodec_alloc_context3(videoCodec);
    if (!_video || avcodec_parameters_to_context(_video, parameters) < 0) {
      error = "cannot set up the picture decoder";
      return false;
    }
    _video->thread_count = 2;
    if (const int code = avcodec_open2(_video, videoCodec, nullptr); code < 0) {
      error = "its pictures do not decode (" + AvError(code) + ")";
      return false;
    }
    _width = _video->width;
    _height = _video->height;
    if (!Playable(_width, _height)) {
      error = SizeRefused(_width, _height);
      return false;
    }
    if (!Convertible(_video->pix_fmt)) {
      error = "its pictures are of an unknown format";
      return false;
    }
    _videoTimeBase = av_q2d(stream->time_base);
    _videoStart = stream->start_time == AV_NOPTS_VALUE ? 0 : static_cast<double>(stream->start_time);
    _scaler = sws_getContext(_width, _height, _video->pix_fmt, _width, _height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                             nullptr, nullptr);
    if (!_scaler) {
      error = "cannot convert its pictures";
      return false;
    }

    if (audioFrequency > 0) {
      const AVCodec* audioCodec = nullptr;
      _audioStream = av_find_best_stream(_format, AVMEDIA_TYPE_AUDIO, -1, _videoStream, &audioCodec, 0);
      const AVCodecParameters* sound = _audioStream >= 0 ? _format->streams[_audioStream]->codecpar : nullptr;
      // A sound that cannot be decoded leaves a silent video, not none; so does one whose properties
      // make no sense.
      if (sound && audioCodec && sound->sample_rate > 0 && sound->sample_rate <= 384'000 &&
          sound->ch_layout.nb_channels > 0 && sound->ch_layout.nb_channels <= 16 && sound->format >= 0) {
        _audio = avcodec_alloc_context3(audioCodec);
        AVChannelLayout layout{};
        av_channel_layout_default(&layout, audioChannels);
        if (!_audio || avcodec_parameters_to_context(_audio, _format->streams[_audioStream]->codecpar) < 0 ||
            avcodec_open2(_audio, audioCodec, nullptr) < 0 ||
            swr_alloc_set_opts2(&_resampler, &layout, AV_SAMPLE_FMT_S16, audioFrequency, &_audio->ch_layout,
                                _audio->sample_fmt, _audio->sample_rate, 0, nullptr) < 0 ||
            swr_init(_resampler) < 0) {
          avcodec_free_context(&_audio);
          swr_free(&_resampler);
          _audioStream = -1;
        } else {
          _audioFormat = _audio->sample_fmt;
          _audioRate = _audio->sample_rate;
          _audioInputChannels = _audio->ch_layout.nb_channels;
        }
      } else {
        _audioStream = -1;
      }
    }
    _packet = av_packet_alloc();
    _frame = av_frame_alloc();
    if (!_packet || !_frame) {
      error = "out of memory";
      return false;
    }
    info.width = _width;
    info.height = _height;
    info.duration = _format->duration > 0 ? static_cast<double>(_format->duration) / AV_TIME_BASE : 0;
    _duration = info.duration;
    info.hasAudio = _audioStream >= 0;
    return true;
  }

  // Handles one packet per call. When reading fails, the decoders are drained and the result is
  // End, unless the sink stops it first.
  Step Decode(VideoSink& sink) override {
    // The end (or a damaged tail): what the decoders still hold comes out.
    const bool reading = av_read_frame(_format, _packet) >= 0;
    if (!reading) av_packet_unref(_packet);
    const Step step = DecodePacket(sink, reading);
    // The packet's data is released on the Stopped path too, and before the next read overwrites
    // the packet.
    av_packet_unref(_packet);
    if (step == Step::Stopped) return step;
    return reading ? Step::More : Step::End;
  }

 private:
  // Packets of other streams fall through both branches untouched. At the end of the file both
  // branches run, each with a null packet, which tells a decoder to give up the frames it still
  // holds.
  Step DecodePacket(VideoSink& sink, bool reading) {
    if (!reading || _packet->stream_index == _videoStream) {
      // One packet may yield no frame, one or several, so frames are received until the decoder
      // has none left. That also makes room for the next packet. A packet the decoder rejects is
      // dropped and decoding goes on.
      if (avcodec_send_packet(_video, reading ? _packet : nullptr) >= 0)
        while (avcodec_receive_frame(_video, _frame) >= 0)
          if (!EmitPicture(sink)) return Step::Stopped;
    }
    if (_audio && (!reading || _packet->stream_index == _audioStream)) {
      if (avcodec_send_packet(_audio, reading ? _packet : nullptr) >= 0)
        while (avcodec_receive_frame(_audio, _frame) >= 0)
          if (!EmitSound(sink)) return Step::Stopped;
    }
    return Step::More;
  }

  bool EmitPicture(VideoSink& sink) {
    AVFrame* decoded = _frame;
    // A frame the scaler cannot take is left out; the ones around it still show.
    if (!Playable(decoded->width, decoded->height) || !Convertible(decoded->format)) {
      av_frame_unref(decoded);
      return true;
    }
    VideoFrame* target = sink.FreeFrame();
    if (!target) return false;
    // Frames whose size or format changed mid-stream are drawn into the size the pool was made for;
    // the converter is made again only when its input changed.
    _scaler =
        sws_getCachedContext(_scaler, decoded->width, decoded->height, static_cast<AVPixelFormat>(decoded->format),
                             _width, _height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (_scaler) {
      std::uint8_t* planes[4] = {target->rgba.data(), nullptr, nullptr, nullptr};
      int strides[4] = {_width * 4, 0, 0, 0};
      sws_scale(_scaler, decoded->data, decoded->linesize, 0, decoded->height, planes, strides);
    }
    const std::int64_t pts = decoded->best_effort_timestamp;
    double time = pts == AV_NOPTS_VALUE ? _lastTime : (static_cast<double>(pts) - _videoStart) * _videoTimeBase;
    // Pictures keep their order and the video its end: a time stamp out of line is brought next to
    // the picture before.
    if (!std::isfinite(time) || time < _lastTime) time = _lastTime;
    time = std::min(time, _lastTime + LONGEST_GAP);
    if (_duration > 0) time = std::min(time, std::max(_duration, _lastTime));
    _lastTime = time;
    target->time = time;
    av_frame_unref(decoded);
    sink.PushPicture(target);
    return true;
  }

  bool EmitSound(VideoSink& sink) {
    AVFrame* decoded = _frame;
    // The resampler was set up for one layout; a frame of another would be read past its planes.
    if (decoded->format != _audioFormat || decoded->sample_rate != _audioRate ||
        decoded->ch_layout.nb_channels != _audioInputChannels || decoded->nb_samples <= 0) {
      av_frame_unref(decoded);
      return true;
    }
    const int capacity = swr_get_out_samples(_resampler, decoded->nb_samples);
    const auto channels = static_cast<std::size_t>(_audioChannels);
    _converted.resize(static_cast<std::size_t>(std::max(capacity, 0)) * channels);
    std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(_converted.data())};
    const int produced = swr_convert(_resampler, out, capacity,
                                     const_cast<const std::uint8_t**>(decoded->extended_data), decoded->nb_samples);
    av_frame_unref(decoded);
    if (produced <= 0) return true;
    return sink.PushSound(_converted.data(), static_cast<std::size_t>(produced) * channels);
  }

  AVFormatContext* _format = nullptr;
  AVCodecContext* _video = nullptr;
  AVCodecContext* _audio = nullptr;
  int _videoStream = -1;
  int _audioStream = -1;
  int _width = 0;
  int _height = 0;
  int _audioChannels = 2;
  double _videoTimeBase = 0;
  double _videoStart = 0;
  double _duration = 0;
  double _lastTime = 0;
  int _audioFormat = AV_SAMPLE_FMT_NONE;
  int _audioRate = 0;
  int _audioInputChannels = 0;
  SwsContext* _scaler = nullptr;
  SwrContext* _resampler = nullptr;
  AVPacket* _packet = nullptr;
  AVFrame* _frame = nullptr;
  // Kept as a member so its memory is reused from one sound frame to the next.
  std::vector<std::int16_t> _converted;
};

}  // namespace

// C linkage keeps the symbol name unmangled, so it can be looked up by name at run time. The
// caller owns the returned object. A different interface version gets null, because the two sides
// might disagree on the layout of the class.
extern "C" __attribute__((visibility("default"))) VideoCodec* tolvu_create_video_codec(int interfaceVersion) {
  if (interfaceVersion != Engine::VIDEO_CODEC_INTERFACE) return nullptr;
  // FFmpeg's own messages would add lines of its own to the one the player logs.
  static std::once_flag quiet;
  // The log level is global to FFmpeg, so setting it once serves every codec created later.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
  return new FfmpegVideoCodec;
}
