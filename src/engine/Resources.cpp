#include "engine/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/internal/Runtime.h"
#include "engine/services/ImageDecoder.h"

namespace Engine {

namespace {

// The game's own art is PNG and far smaller than this.
ImageLimits AssetLimits() {
  ImageLimits limits;
  limits.maxWidth = limits.maxHeight = 4096;
  limits.maxBytes = 8u << 20;
  limits.allowJpeg = false;
  return limits;
}

// Keyed by file, not by resource path: runs with different asset folders share nothing by mistake,
// and a file read by one run is not read again by the next.
struct SpriteCache {
  std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
};

SpriteCache& Cache() {
  static SpriteCache cache;
  return cache;
}

// The pictures of this run whose pixels were asked for. Pictures are decoded on the renderer's
// workers too.
struct DrawnSet : internal::RuntimeService {
  std::mutex lock;
  std::set<std::string> files;
};

void NoteDrawn(std::string file) {
  // A picture kept from an earlier run may still be drawn after it, by no run.
  internal::Runtime* runtime = internal::Runtime::TryGet();
  if (!runtime) return;
  static constexpr std::string_view HALF = ".half.png";
  if (file.ends_with(HALF)) file.replace(file.size() - HALF.size(), HALF.size(), ".png");
  DrawnSet& drawn = runtime->Service<DrawnSet>();
  const std::lock_guard lock(drawn.lock);
  drawn.files.insert(std::move(file));
}

void ReadBorders(const std::filesystem::path& file, Sprite& sprite) {
  std::ifstream in(file);
  if (!in) return;
  const nlohmann::json meta = nlohmann::json::parse(in, nullptr, false);
  if (!meta.is_object() || !meta.contains("border") || !meta["border"].is_array() || meta["border"].size() != 4) {
    Log::Warning("Resources: ignoring malformed sprite settings {}", file.string());
    return;
  }
  for (std::size_t i = 0; i < 4; ++i)
    if (meta["border"][i].is_number()) sprite.border[i] = meta["border"][i].get<float>();
}

// The picture's copy at half its size, where the asset folder has one beside it; one of another
// size is not it, and is left unused.
void LoadHalf(const std::filesystem::path& file, Texture& texture) {
  std::filesystem::path halfFile = file;
  halfFile.replace_extension(".half.png");
  std::error_code missing;
  if (!std::filesystem::is_regular_file(halfFile, missing)) return;
  std::string error;
  std::optional<ImageInfo> info;
  std::optional<std::vector<std::uint8_t>> bytes = ReadImageFile(halfFile, AssetLimits(), error);
  if (bytes) info = ReadImageInfo(*bytes, AssetLimits(), error);
  if (info && (info->width != texture.width() / 2 || info->height != texture.height() / 2))
    error = fmt::format("it is {}x{}, not half of {}x{}", info->width, info->height, texture.width(), texture.height());
  if (!info || !error.empty()) {
    Log::Warning("Resources: not using {}: {}", halfFile.string(), error);
    return;
  }
  texture.half(std::make_unique<Texture>(halfFile.string(), info->width, info->height, std::move(*bytes)));
}

}  // namespace

Texture::Pixels Texture::pixels() const {
  if (_held) return _held;
  const std::lock_guard lock(_decoding);
  if (Pixels decoded = _decoded.lock()) return decoded;
  static const Pixels NONE = std::make_shared<const std::vector<std::uint8_t>>();
  if (_failed) return NONE;
  if (!_path.empty()) NoteDrawn(_path);
  std::string error;
  std::optional<DecodedImage> image = DecodeImage(_file, AssetLimits(), error);
  if (image && (image->width != _width || image->height != _height)) error = "its size differs from its header";
  if (!image || !error.empty()) {
    // Logged once: the same bytes fail the same way every time.
    Log::Error("Resources: cannot decode {}: {}", _path, error);
    _failed = true;
    return NONE;
  }
  Pixels decoded = std::make_shared<const std::vector<std::uint8_t>>(std::move(image->pixels));
  _decoded = decoded;
  return decoded;
}

std::vector<std::string> Resources::DrawnFiles() {
  DrawnSet& drawn = internal::Runtime::Get().Service<DrawnSet>();
  const std::lock_guard lock(drawn.lock);
  return {drawn.files.begin(), drawn.files.end()};
}

const std::filesystem::path& Resources::root() { return internal::Runtime::Get().config.assetRoot; }

template <>
const Sprite* Resources::Load<Sprite>(std::string_view path) {
  SpriteCache& cache = Cache();
  const std::filesystem::path file = root() / (std::string(path) + ".png");
  if (auto found = cache.sprites.find(file.string()); found != cache.sprites.end()) return found->second.get();

  // Only the header is checked here; the file's bytes are kept, a small part of its pixels, and
  // decoded when drawn, so that no frame reads a file.
  std::string error;
  std::optional<ImageInfo> info;
  std::optional<std::vector<std::uint8_t>> bytes = ReadImageFile(file, AssetLimits(), error);
  if (bytes) info = ReadImageInfo(*bytes, AssetLimits(), error);
  if (!info) {
    Log::Error("Resources: no picture at {}: {}", file.string(), error);
    return nullptr;
  }
  const int width = info->width, height = info->height;
  auto texture = std::make_unique<Texture>(file.string(), width, height, std::move(*bytes));
  auto sprite = std::make_unique<Sprite>();
  sprite->name = std::string(path);
  sprite->texture = texture.get();
  sprite->pixelsPerUnit = static_cast<float>(std::max(width, height));
  auto meta = file;
  ReadBorders(meta.replace_extension(".json"), *sprite);
  // A stretched picture is cut at borders in its own pixels, so it is always scaled whole.
  if (std::all_of(std::begin(sprite->border), std::end(sprite->border), [](float side) { return side == 0; }))
    LoadHalf(file, *texture);
  const Sprite* result = sprite.get();
  cache.textures.emplace(file.string(), std::move(texture));
  cache.sprites.emplace(file.string(), std::move(sprite));
  return result;
}

}  // namespace Engine
