#include "engine/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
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

// What the asset folder's list says of one picture.
struct Listed {
  int width = 0;
  int height = 0;
  int halves = 0;  // "<path>.half.png", "<path>.half.half.png", ...
  std::array<float, 4> border{0, 0, 0, 0};
};
using PictureList = std::map<std::string, Listed, std::less<>>;

// Keyed by file, not by resource path: runs with different asset folders share nothing by mistake,
// and a file read by one run is not read again by the next.
struct SpriteCache {
  std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
  std::map<std::string, PictureList, std::less<>> lists;  // by asset folder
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
  while (file.ends_with(HALF)) file.replace(file.size() - HALF.size(), HALF.size(), ".png");
  DrawnSet& drawn = runtime->Service<DrawnSet>();
  const std::lock_guard lock(drawn.lock);
  drawn.files.insert(std::move(file));
}

// One line: the resource path (which may hold spaces), then seven numbers. False for anything else,
// or for a size the game's own art never has.
bool ParseListed(std::string_view line, std::string& path, Listed& listed) {
  std::array<int, 7> numbers{};
  std::size_t end = line.size();
  for (std::size_t i = numbers.size(); i-- > 0;) {
    if (end == 0) return false;
    const std::size_t space = line.rfind(' ', end - 1);
    if (space == std::string_view::npos) return false;
    const char* first = line.data() + space + 1;
    const char* last = line.data() + end;
    if (const auto [stop, error] = std::from_chars(first, last, numbers[i]); error != std::errc{} || stop != last)
      return false;
    end = space;
  }
  const ImageLimits limits = AssetLimits();
  if (end == 0 || numbers[0] <= 0 || numbers[1] <= 0 || numbers[0] > limits.maxWidth || numbers[1] > limits.maxHeight ||
      numbers[2] < 0 || std::any_of(numbers.begin() + 3, numbers.end(), [](int side) { return side < 0; }))
    return false;
  path.assign(line.substr(0, end));
  listed.width = numbers[0];
  listed.height = numbers[1];
  // Each half is exactly half the size above it, as the files beside a picture are checked to be.
  listed.halves = 0;
  for (int width = numbers[0], height = numbers[1]; listed.halves < numbers[2] && width % 2 == 0 && height % 2 == 0;
       width /= 2, height /= 2)
    ++listed.halves;
  for (std::size_t side = 0; side < 4; ++side) listed.border[side] = static_cast<float>(numbers[3 + side]);
  return true;
}

// The list of the asset folder's pictures, read once a folder; empty where there is none.
const PictureList& ListOf(SpriteCache& cache, const std::filesystem::path& root) {
  const auto [found, added] = cache.lists.try_emplace(root.string());
  if (!added) return found->second;
  const std::filesystem::path file = root / "pictures.list";
  std::ifstream in(file);
  std::string line, path;
  for (int number = 1; in && std::getline(in, line); ++number) {
    if (line.empty()) continue;
    if (Listed listed; ParseListed(line, path, listed))
      found->second.insert_or_assign(path, listed);
    else
      Log::Warning("Resources: ignoring line {} of {}", number, file.string());
  }
  return found->second;
}

void ReadBorders(const std::filesystem::path& file, Sprite& sprite) {
  std::ifstream in(file);
  if (!in) return;
  // With exceptions off, broken JSON yields a discarded value, which fails the is_object test
  // below.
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
  if (_unread) {
    _unread = false;
    std::optional<std::vector<std::uint8_t>> bytes = ReadImageFile(_path, AssetLimits(), error);
    if (!bytes) {
      Log::Error("Resources: cannot decode {}: {}", _path, error);
      _failed = true;
      return NONE;
    }
    _file = std::move(*bytes);
  }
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

namespace {

// The sprite of a texture just made, its borders and half from the list where it is on it, else from
// the files beside it; kept for the next Load.
const Sprite* Keep(SpriteCache& cache, const std::filesystem::path& file, std::string_view path,
                   std::unique_ptr<Texture> texture, const Listed* listed) {
  auto sprite = std::make_unique<Sprite>();
  sprite->name = std::string(path);
  sprite->texture = texture.get();
  sprite->pixelsPerUnit = static_cast<float>(std::max(texture->width(), texture->height()));
  if (listed) {
    std::copy(listed->border.begin(), listed->border.end(), std::begin(sprite->border));
  } else {
    auto meta = file;
    ReadBorders(meta.replace_extension(".json"), *sprite);
  }
  // A stretched picture is cut at borders in its own pixels, so it is always scaled whole.
  if (std::all_of(std::begin(sprite->border), std::end(sprite->border), [](float side) { return side == 0; })) {
    if (!listed) {
      LoadHalf(file, *texture);
    } else {
      // Made from the smallest up, each holding the one below it.
      std::unique_ptr<Texture> below;
      for (int half = listed->halves; half > 0; --half) {
        std::string levelFile = file.string();
        levelFile.resize(levelFile.size() - 4);
        for (int i = 0; i < half; ++i) levelFile += ".half";
        auto level = std::make_unique<Texture>(levelFile + ".png", texture->width() >> half, texture->height() >> half);
        if (below) level->half(std::move(below));
        below = std::move(level);
      }
      if (below) texture->half(std::move(below));
    }
  }
  const Sprite* result = sprite.get();
  cache.textures.emplace(file.string(), std::move(texture));
  cache.sprites.emplace(file.string(), std::move(sprite));
  return result;
}

}  // namespace

template <>
const Sprite* Resources::Load<Sprite>(std::string_view path) {
  SpriteCache& cache = Cache();
  const std::filesystem::path file = root() / (std::string(path) + ".png");
  if (auto found = cache.sprites.find(file.string()); found != cache.sprites.end()) return found->second.get();
  const PictureList& list = ListOf(cache, root());
  if (const auto listed = list.find(path); listed != list.end())
    return Keep(cache, file, path,
                std::make_unique<Texture>(file.string(), listed->second.width, listed->second.height), &listed->second);

  // A picture the list does not know: only the header is checked here, and the file's bytes (a
  // small part of its pixels) are kept and decoded when drawn. A listed one is read where it is
  // decoded, at its first drawing, a read from the page cache beside the decoding it comes with.
  std::string error;
  std::optional<ImageInfo> info;
  std::optional<std::vector<std::uint8_t>> bytes = ReadImageFile(file, AssetLimits(), error);
  if (bytes) info = ReadImageInfo(*bytes, AssetLimits(), error);
  if (!info) {
    Log::Error("Resources: no picture at {}: {}", file.string(), error);
    return nullptr;
  }
  return Keep(cache, file, path, std::make_unique<Texture>(file.string(), info->width, info->height, std::move(*bytes)),
              nullptr);
}

}  // namespace Engine
