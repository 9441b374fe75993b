#include "zv/gamelist/GamePicture.h"

#include <stb_image_write.h>

#include <optional>

#include "engine/services/ImageDecoder.h"

namespace ZV::GameList {

namespace {

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::shared_ptr<const Engine::Texture> GamePicture::Decode(std::span<const std::uint8_t> file, std::string& error) {
  Engine::ImageLimits limits;
  limits.maxWidth = limits.maxHeight = MAX_DIMENSION;
  limits.maxBytes = MAX_FILE_BYTES;
  std::optional<Engine::DecodedImage> image = Engine::DecodeImage(file, limits, error);
  if (!image) return nullptr;
  return std::make_shared<const Engine::Texture>(image->width, image->height, std::move(image->pixels));
}

std::vector<std::uint8_t> GamePicture::EncodePng(const Engine::Texture& picture) {
  std::vector<std::uint8_t> png;
  const Engine::Texture::Pixels pixels = picture.pixels();
  if (pixels->empty()) return png;
  stbi_write_png_to_func(&Append, &png, picture.width(), picture.height(), 4, pixels->data(), picture.width() * 4);
  return png;
}

}  // namespace ZV::GameList
