// Pictures through the browser's own decoder (createImageBitmap), in web.js.
#include <emscripten/emscripten.h>

#include <string>

#include "engine/services/PlatformImageDecoder.h"

// clang-format off
EM_JS(void, tolvu_image_decode, (int id, const std::uint8_t* bytes, int length, int maxWidth, int maxHeight),
      { TolvuWeb.decodeImage(id, bytes, length, maxWidth, maxHeight); });
EM_JS(int, tolvu_image_done, (int id), { return TolvuWeb.imageDone(id) ? 1 : 0; });
EM_JS(void, tolvu_image_size, (int id, int* size), { TolvuWeb.imageSize(id, size); });
EM_JS(void, tolvu_image_take, (int id, std::uint8_t* pixels, char* error, int capacity),
      { TolvuWeb.imageTake(id, pixels, error, capacity); });
EM_JS(void, tolvu_image_forget, (int id), { TolvuWeb.imageForget(id); });
// clang-format on

namespace Engine {

namespace {
// Ids start at 1, since an _id of 0 means that the page holds nothing for a decoder.
int nextId = 1;
}  // namespace

bool PlatformImageDecoder::available() { return true; }

// Only starts the decoding; the result is had by polling done() and then calling Take(). A file
// over maxBytes is not handed to the page, and its reason waits in _error.
PlatformImageDecoder::PlatformImageDecoder(std::span<const std::uint8_t> file, const ImageLimits& limits) {
  if (file.size() > limits.maxBytes) {
    _error = "the file is larger than " + std::to_string(limits.maxBytes) + " bytes";
    return;
  }
  _id = nextId++;
  tolvu_image_decode(_id, file.data(), static_cast<int>(file.size()), limits.maxWidth, limits.maxHeight);
}

PlatformImageDecoder::~PlatformImageDecoder() {
  if (_id != 0) tolvu_image_forget(_id);
}

// A refused file counts as done, so that a caller who polls goes on to Take() and gets the reason.
bool PlatformImageDecoder::done() const { return _id == 0 || tolvu_image_done(_id) != 0; }

std::optional<DecodedImage> PlatformImageDecoder::Take(std::string& error) {
  // Asked too early, it leaves _id alone, so a later call can still succeed.
  if (_id == 0 || !done()) {
    error = _id == 0 ? _error : "the picture is still being decoded";
    return std::nullopt;
  }
  int size[2] = {0, 0};
  tolvu_image_size(_id, size);
  DecodedImage image{size[0], size[1], {}};
  // Four bytes a pixel, so 640 by 480 needs 1,228,800; the room must exist before the page writes
  // into it.
  image.pixels.resize(static_cast<std::size_t>(size[0]) * static_cast<std::size_t>(size[1]) * 4);
  char reason[256] = {};
  tolvu_image_take(_id, image.pixels.data(), reason, sizeof reason);
  tolvu_image_forget(_id);
  // Keeps the destructor from forgetting the same id again.
  _id = 0;
  // Checked after the take, because that call also fills in the reason.
  if (size[0] <= 0 || size[1] <= 0) {
    error = reason[0] ? reason : "the browser decoded no picture";
    return std::nullopt;
  }
  return image;
}

}  // namespace Engine
