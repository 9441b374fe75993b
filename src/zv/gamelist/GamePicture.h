#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace ZV::GameList {

// Catalogue pictures come from outside: only PNG and JPEG files of at most MAX_FILE_BYTES and
// MAX_DIMENSION pixels a side are decoded here; where the platform has a decoder of its own (the
// browser), the catalogue hands it the other files, within the same limits.
struct GamePicture {
  static constexpr std::size_t MAX_FILE_BYTES = 8u << 20;
  static constexpr int MAX_DIMENSION = 4096;

  // The picture, or null with the reason.
  static std::shared_ptr<const Engine::Texture> Decode(std::span<const std::uint8_t> file, std::string& error);
  // The picture as a PNG file.
  static std::vector<std::uint8_t> EncodePng(const Engine::Texture& picture);
};

}  // namespace ZV::GameList
