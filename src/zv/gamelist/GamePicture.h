#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/services/ImageDecoder.h"

namespace ZV::GameList {

// Catalogue pictures come from outside: only PNG and JPEG files of at most MAX_FILE_BYTES and
// MAX_DIMENSION pixels a side are decoded here; where the platform has a decoder of its own (the
// browser), the catalogue hands it the other files, within the same limits.
struct GamePicture {
  static constexpr std::size_t MAX_FILE_BYTES = 8u << 20;
  static constexpr int MAX_DIMENSION = 4096;

  // The picture, or null with the reason. Given a size to draw it at, it is made smaller, in
  // proportion, until it covers that size and no more; it is never made larger. Only the picture
  // at that size outlives the call.
  static std::shared_ptr<const Engine::Texture> Decode(std::span<const std::uint8_t> file, std::string& error,
                                                       int drawnWidth = 0, int drawnHeight = 0);
  // A picture decoded elsewhere (by the platform), made smaller as Decode makes it.
  static std::shared_ptr<const Engine::Texture> FromPixels(Engine::DecodedImage image, int drawnWidth = 0,
                                                           int drawnHeight = 0);
  // The picture with each side scaled down by averaging the pixels it covers (weighted by their
  // alpha, so clear pixels lend no colour).
  static std::shared_ptr<const Engine::Texture> Shrunk(int width, int height, const std::vector<std::uint8_t>& pixels,
                                                       int newWidth, int newHeight);
  // The picture as a PNG file.
  static std::vector<std::uint8_t> EncodePng(const Engine::Texture& picture);
};

}  // namespace ZV::GameList
