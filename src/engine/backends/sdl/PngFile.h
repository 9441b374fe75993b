#pragma once

#include <cstdint>
#include <filesystem>

namespace Engine {

// Writes pictures as PNG files.
class PngFile {
 public:
  // RGBA pixels, 4 bytes each, rows top to bottom, `pitch` bytes apart. False, with an error line,
  // when the file cannot be written.
  static bool Write(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgba, int pitch);
};

}  // namespace Engine
