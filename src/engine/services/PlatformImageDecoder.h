#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/services/ImageDecoder.h"

namespace Engine {

// Pictures the game's own decoder does not take, decoded by the platform where it has a decoder of
// its own: the browser's, which takes JPEG (the browser build has no libjpeg), WebP, GIF, AVIF and
// whatever else it shows. The result comes in a later frame; elsewhere there is no such decoder.
//
//   PlatformImageDecoder decoding(bytes, limits);
//   co_await WaitUntil{[&decoding] { return decoding.done(); }};
//   if (auto image = decoding.Take(error)) Use(*image);
class PlatformImageDecoder {
 public:
  static bool available();

  // Starts decoding a copy of `file`: at most `limits.maxBytes` of it, a picture within the
  // limits' width and height.
  PlatformImageDecoder(std::span<const std::uint8_t> file, const ImageLimits& limits);
  ~PlatformImageDecoder();
  PlatformImageDecoder(const PlatformImageDecoder&) = delete;
  PlatformImageDecoder& operator=(const PlatformImageDecoder&) = delete;

  bool done() const;
  // The pixels once done, or empty with the reason in `error`.
  std::optional<DecodedImage> Take(std::string& error);

 private:
  int _id = 0;
  std::string _error;
};

}  // namespace Engine
