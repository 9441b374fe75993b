// The desktop and headless builds decode every picture they take themselves.
#include "engine/services/PlatformImageDecoder.h"

namespace Engine {

bool PlatformImageDecoder::available() { return false; }

PlatformImageDecoder::PlatformImageDecoder(std::span<const std::uint8_t>, const ImageLimits&)
    : _error("this platform has no picture decoder of its own") {}

PlatformImageDecoder::~PlatformImageDecoder() = default;

bool PlatformImageDecoder::done() const { return true; }

std::optional<DecodedImage> PlatformImageDecoder::Take(std::string& error) {
  error = _error;
  return std::nullopt;
}

}  // namespace Engine
