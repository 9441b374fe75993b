#include "engine/backends/sdl/PngFile.h"

#include <stb_image_write.h>

#include "engine/Log.h"

namespace Engine {

bool PngFile::Write(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgba, int pitch) {
  // stb's encoder tries every row filter and deflates slowly by default; flat game art compresses as
  // well with one filter at a low level, several times faster.
  stbi_write_png_compression_level = 1;
  stbi_write_force_png_filter = 2;
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  if (width <= 0 || height <= 0 || !rgba || !stbi_write_png(file.c_str(), width, height, 4, rgba, pitch)) {
    Log::Error("Screenshot: cannot write {}", file.string());
    return false;
  }
  return true;
}

}  // namespace Engine
