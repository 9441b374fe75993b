/*
 * Makes textures of a bounded size from picture files or ready pixels, and PNG files from
 * textures. Decode applies the file limits and hands the pixels to FromPixels, which either wraps
 * them as they are or passes them to Shrunk. Pixels are four bytes each, in the order red, green,
 * blue, alpha, with rows following each other without gaps. Nothing is kept between calls.
 */
#include "zv/gamelist/GamePicture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/services/ImageDecoder.h"

namespace ZV::GameList {

namespace {

// The callback through which stb_image_write delivers the encoded bytes. context is the vector
// EncodePng passed in; appending keeps the result right however many pieces arrive.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::shared_ptr<const Engine::Texture> GamePicture::Decode(std::span<const std::uint8_t> file, std::string& error,
                                                           int drawnWidth, int drawnHeight) {
  Engine::ImageLimits limits;
  limits.maxWidth = limits.maxHeight = MAX_DIMENSION;
  limits.maxBytes = MAX_FILE_BYTES;
  std::optional<Engine::DecodedImage> image = Engine::DecodeImage(file, limits, error);
  if (!image) return nullptr;
  return FromPixels(std::move(*image), drawnWidth, drawnHeight);
}

std::shared_ptr<const Engine::Texture> GamePicture::FromPixels(Engine::DecodedImage image, int drawnWidth,
                                                               int drawnHeight) {
  if (drawnWidth > 0 && drawnHeight > 0) {
    // The larger of the two ratios makes both sides cover the drawn size. A 1000 by 500 picture
    // drawn at 200 by 200 has ratios 0.2 and 0.4, so it becomes 400 by 200. A scale of 1 or more
    // leaves the picture as it is.
    const double scale =
        std::max(static_cast<double>(drawnWidth) / image.width, static_cast<double>(drawnHeight) / image.height);
    if (scale < 1) {
      const int width = std::max(1, static_cast<int>(std::lround(image.width * scale)));
      const int height = std::max(1, static_cast<int>(std::lround(image.height * scale)));
      return Shrunk(image.width, image.height, image.pixels, width, height);
    }
  }
  return std::make_shared<const Engine::Texture>(image.width, image.height, std::move(image.pixels));
}

std::shared_ptr<const Engine::Texture> GamePicture::Shrunk(int width, int height,
                                                           const std::vector<std::uint8_t>& pixels, int newWidth,
                                                           int newHeight) {
  std::vector<std::uint8_t> shrunk(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight) * 4);
  // Each new pixel averages the old ones whose centres fall inside it: every old pixel counts once.
  const auto firstOf = [](int index, int from, int to) {
    return static_cast<int>(static_cast<long long>(index) * from / to);
  };
  for (int y = 0; y < newHeight; ++y) {
    const int top = firstOf(y, height, newHeight), bottom = std::max(top + 1, firstOf(y + 1, height, newHeight));
    for (int x = 0; x < newWidth; ++x) {
      const int left = firstOf(x, width, newWidth), right = std::max(left + 1, firstOf(x + 1, width, newWidth));
      std::uint64_t r = 0, g = 0, b = 0, a = 0;
      for (int row = top; row < bottom; ++row) {
        const std::uint8_t* pixel = pixels.data() + (static_cast<std::size_t>(row) * width + left) * 4;
        for (int column = left; column < right; ++column, pixel += 4) {
          // Colours are summed times alpha and divided by the alpha sum below. An opaque pixel
          // with red 255 beside a clear one gives red 255 and alpha 128, a half-clear red and not
          // a darkened one.
          r += std::uint64_t{pixel[0]} * pixel[3];
          g += std::uint64_t{pixel[1]} * pixel[3];
          b += std::uint64_t{pixel[2]} * pixel[3];
          a += pixel[3];
        }
      }
      const auto count = static_cast<std::uint64_t>(bottom - top) * static_cast<std::uint64_t>(right - left);
      std::uint8_t* out = shrunk.data() + (static_cast<std::size_t>(y) * newWidth + x) * 4;
      // With every covered pixel clear there is nothing to divide by; the colour keeps the zeros
      // the vector started with. Adding half the divisor rounds to nearest.
      if (a > 0) {
        out[0] = static_cast<std::uint8_t>((r + a / 2) / a);
        out[1] = static_cast<std::uint8_t>((g + a / 2) / a);
        out[2] = static_cast<std::uint8_t>((b + a / 2) / a);
      }
      out[3] = static_cast<std::uint8_t>((a + count / 2) / count);
    }
  }
  return std::make_shared<const Engine::Texture>(newWidth, newHeight, std::move(shrunk));
}

std::vector<std::uint8_t> GamePicture::EncodePng(const Engine::Texture& picture) {
  std::vector<std::uint8_t> png;
  const Engine::Texture::Pixels pixels = picture.pixels();
  // A texture without pixels gives an empty file, before the encoder is handed a buffer with
  // nothing in it.
  if (pixels->empty()) return png;
  stbi_write_png_to_func(&Append, &png, picture.width(), picture.height(), 4, pixels->data(), picture.width() * 4);
  return png;
}

}  // namespace ZV::GameList
