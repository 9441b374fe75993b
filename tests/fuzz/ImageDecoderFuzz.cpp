// Feeds arbitrary bytes to the image decoder. Besides the sanitizers' checks, a decoded picture must
// have the size its header gave, within the limits, and a refusal must say why.

#include <cstdio>
#include <cstdlib>

#include "engine/services/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Small limits keep each run quick; the checks before decoding are the same at any size.
  Engine::ImageLimits limits;
  limits.maxWidth = limits.maxHeight = 512;
  limits.maxBytes = 1u << 20;
  const std::span<const std::uint8_t> bytes(data, size);
  std::string error;
  const auto image = Engine::DecodeImage(bytes, limits, error);
  if (!image) {
    if (error.empty()) {
      std::fprintf(stderr, "a refused picture without a reason\n");
      std::abort();
    }
    return 0;
  }
  std::string infoError;
  const auto info = Engine::ReadImageInfo(bytes, limits, infoError);
  if (!info || info->width != image->width || info->height != image->height || image->width > limits.maxWidth ||
      image->height > limits.maxHeight ||
      image->pixels.size() != static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
    std::fprintf(stderr, "a decoded picture whose size is not the one of its header\n");
    std::abort();
  }
  return 0;
}
