#include "engine/Resources.h"

#include <stb_image.h>

#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Sprite.h"

namespace Engine {

namespace {

// Pictures beyond this are not decoded: the game's own art is far smaller.
constexpr int MAX_DIMENSION = 4096;

std::filesystem::path& Root() {
  static std::filesystem::path root = "assets";
  return root;
}

struct SpriteCache {
  std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
};

SpriteCache& Cache() {
  static SpriteCache cache;
  return cache;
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

}  // namespace

const std::vector<std::uint8_t>& Texture::pixels() const {
  if (_decoded) return _pixels;
  _decoded = true;
  int width = 0, height = 0, channels = 0;
  stbi_uc* data = stbi_load(_path.c_str(), &width, &height, &channels, 4);
  if (!data || width != _width || height != _height) {
    Log::Error("Resources: cannot decode {}", _path);
  } else {
    _pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  }
  stbi_image_free(data);
  return _pixels;
}

void Resources::SetRoot(std::filesystem::path root) { Root() = std::move(root); }
const std::filesystem::path& Resources::root() { return Root(); }

template <>
const Sprite* Resources::Load<Sprite>(std::string_view path) {
  SpriteCache& cache = Cache();
  if (auto found = cache.sprites.find(path); found != cache.sprites.end()) return found->second.get();

  const std::filesystem::path file = Root() / (std::string(path) + ".png");
  int width = 0, height = 0, channels = 0;
  if (!stbi_info(file.c_str(), &width, &height, &channels) || width <= 0 || height <= 0 ||
      width > MAX_DIMENSION || height > MAX_DIMENSION) {
    Log::Error("Resources: no picture at {}", file.string());
    return nullptr;
  }
  auto texture = std::make_unique<Texture>(file.string(), width, height);
  auto sprite = std::make_unique<Sprite>();
  sprite->name = std::string(path);
  sprite->texture = texture.get();
  sprite->pixelsPerUnit = static_cast<float>(std::max(width, height));
  auto meta = file;
  ReadBorders(meta.replace_extension(".json"), *sprite);
  const Sprite* result = sprite.get();
  cache.textures.emplace(file.string(), std::move(texture));
  cache.sprites.emplace(std::string(path), std::move(sprite));
  return result;
}

}  // namespace Engine
