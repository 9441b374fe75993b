#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// The one way pictures from files or the network become pixels. Only PNG and JPEG are decoded, and
// only after the signature and the size in the header have been checked against the limits, so a
// file of another kind, or one that claims a huge size, never reaches the decoder.
//
//   std::string error;
//   if (auto image = DecodeImage(bytes, {}, error)) Use(image->width, image->height, image->pixels);
//   else Log::Warning("Catalogue: picture {} skipped: {}", name, error);

enum class ImageFormat { Png, Jpeg };

struct ImageLimits {
  int maxWidth = 4096;
  int maxHeight = 4096;
  // Of the encoded file.
  std::size_t maxBytes = 16u << 20;
  // Off for the game's own art, which is PNG only.
  bool allowJpeg = true;
};

struct ImageInfo {
  ImageFormat format = ImageFormat::Png;
  int width = 0;
  int height = 0;
};

struct DecodedImage {
  int width = 0;
  int height = 0;
  // RGBA, 4 bytes a pixel, rows top to bottom.
  std::vector<std::uint8_t> pixels;
};

// The format and size from the header alone (PNG's IHDR chunk, JPEG's frame header); nothing is
// decoded. Empty, with the reason in `error`, for anything that would not decode within the limits.
std::optional<ImageInfo> ReadImageInfo(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                       std::string& error);

// The header check above, then the decode. Empty, with the reason in `error`, on any failure.
// Safe to call from any thread.
std::optional<DecodedImage> DecodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                        std::string& error);

// Reads at most `limits.maxBytes` of a regular file: empty, with the reason, when it is missing,
// not a regular file or larger than that.
std::optional<std::vector<std::uint8_t>> ReadImageFile(const std::filesystem::path& file, const ImageLimits& limits,
                                                       std::string& error);

}  // namespace Engine
