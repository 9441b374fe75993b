#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace Engine {

// The RGBA pixels of one picture. A file's picture keeps only the file's bytes and is decoded when
// its pixels are asked for and no one holds them: the renderer keeps its own copies at the sizes it
// draws, and a full-size decoding beside them would double what the pictures take. Decoded once,
// by whichever thread asks first; others asking meanwhile wait for it and share it.
class Texture {
 public:
  using Pixels = std::shared_ptr<const std::vector<std::uint8_t>>;

  Texture(std::string path, int width, int height, std::vector<std::uint8_t> file)
      : _path(std::move(path)), _width(width), _height(height), _file(std::move(file)) {}
  // A file whose size is known without reading it (the asset folder's list of its pictures): read
  // when its pixels are first asked for, so a picture never drawn is never read.
  Texture(std::string path, int width, int height)
      : _path(std::move(path)), _width(width), _height(height), _unread(true) {}
  // Pixels decoded in memory (a downloaded picture), not read from a file: kept as they are.
  Texture(int width, int height, std::vector<std::uint8_t> pixels)
      : _width(width), _height(height), _held(std::make_shared<const std::vector<std::uint8_t>>(std::move(pixels))) {}

  ~Texture() { *_alive = false; }
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& path() const { return _path; }
  // False once the texture is destroyed. While someone holds it, its address (`identity`) is no
  // other texture's, so a cache can key what it made of the texture by it: a texture made later at
  // the same address as this one is not taken for it.
  std::shared_ptr<const bool> aliveFlag() const { return _alive; }
  const void* identity() const { return _alive.get(); }
  int width() const { return _width; }
  int height() const { return _height; }
  // Rows top to bottom, 4 bytes a pixel; never null, empty when the file could not be decoded.
  // Hold them only while they are used: a file's pixels go when the last holder lets them go.
  Pixels pixels() const;
  // The picture at half its size (which may have a half of its own), from the file beside its own
  // where the asset folder has one, or
  // null: a copy drawn at most that size is made from it, decoding a quarter of the pixels.
  const Texture* half() const { return _half.get(); }
  void half(std::unique_ptr<Texture> smaller) { _half = std::move(smaller); }

 private:
  std::string _path;
  int _width;
  int _height;
  // Read, where it was not at first, by whichever thread decodes first.
  mutable std::vector<std::uint8_t> _file;
  mutable bool _unread = false;
  Pixels _held;
  mutable std::mutex _decoding;
  mutable std::weak_ptr<const std::vector<std::uint8_t>> _decoded;
  mutable bool _failed = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  std::unique_ptr<Texture> _half;
};

// A picture to draw: a texture, the size it has in the world (one unit across its longer side at
// scale 1) and, for stretched backgrounds, nine-slice borders in pixels.
struct Sprite {
  std::string name;
  const Texture* texture = nullptr;
  float pixelsPerUnit = 100;
  // Left, bottom, right, top.
  float border[4] = {0, 0, 0, 0};

  Vector2 worldSize() const {
    return {static_cast<float>(texture->width()) / pixelsPerUnit,
            static_cast<float>(texture->height()) / pixelsPerUnit};
  }
};

}  // namespace Engine
