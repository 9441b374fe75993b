#include "zv/gamelist/GamePicture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>

namespace ZV::GameList {

namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature) {
  return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

// FIXME: decodes with stb directly until the engine has its own checked image decoder; then this
// becomes one call to it.
std::shared_ptr<const Engine::Texture> GamePicture::Decode(std::span<const std::uint8_t> file, std::string& error) {
  static constexpr std::array<std::uint8_t, 8> PNG = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  static constexpr std::array<std::uint8_t, 3> JPEG = {0xff, 0xd8, 0xff};
  if (file.size() > MAX_FILE_BYTES) {
    error = "the picture file is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
    return nullptr;
  }
  if (!StartsWith(file, PNG) && !StartsWith(file, JPEG)) {
    error = "it is neither a PNG nor a JPEG file";
    return nullptr;
  }
  // A PNG's size is in its first chunk, which must be IHDR: read it before stb looks at the file.
  if (StartsWith(file, PNG) && file.size() >= 24) {
    const auto bigEndian = [&file](std::size_t at) {
      return (std::uint32_t{file[at]} << 24) | (std::uint32_t{file[at + 1]} << 16) |
             (std::uint32_t{file[at + 2]} << 8) | std::uint32_t{file[at + 3]};
    };
    const std::uint32_t claimedWidth = bigEndian(16), claimedHeight = bigEndian(20);
    if (claimedWidth > MAX_DIMENSION || claimedHeight > MAX_DIMENSION) {
      error = "it is " + std::to_string(claimedWidth) + "x" + std::to_string(claimedHeight) + " pixels, more than " +
              std::to_string(MAX_DIMENSION) + " a side";
      return nullptr;
    }
  }
  const auto* data = file.data();
  const int size = static_cast<int>(file.size());
  int width = 0, height = 0, channels = 0;
  // The header alone first: a file may claim any size, and nothing that large is decoded.
  if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
    error = "its header does not decode";
    return nullptr;
  }
  if (width <= 0 || height <= 0 || width > MAX_DIMENSION || height > MAX_DIMENSION) {
    error = "it is " + std::to_string(width) + "x" + std::to_string(height) + " pixels, more than " +
            std::to_string(MAX_DIMENSION) + " a side";
    return nullptr;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
  if (!pixels) {
    error = "it does not decode";
    return nullptr;
  }
  std::vector<std::uint8_t> rgba(pixels,
                                 pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(pixels);
  return std::make_shared<const Engine::Texture>(width, height, std::move(rgba));
}

std::vector<std::uint8_t> GamePicture::EncodePng(const Engine::Texture& picture) {
  std::vector<std::uint8_t> png;
  const auto& pixels = picture.pixels();
  if (pixels.empty()) return png;
  stbi_write_png_to_func(&Append, &png, picture.width(), picture.height(), 4, pixels.data(), picture.width() * 4);
  return png;
}

}  // namespace ZV::GameList
