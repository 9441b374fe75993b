#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace Engine {

// Decoded RGBA pixels of one image file, decoded on first use: a headless run never pays for
// pictures it does not draw. Decoded once, by whichever thread asks first; others wait for it.
class Texture {
 public:
  Texture(std::string path, int width, int height) : _path(std::move(path)), _width(width), _height(height) {}
  // Pixels decoded in memory (a downloaded picture), not read from a file.
  Texture(int width, int height, std::vector<std::uint8_t> pixels)
      : _width(width), _height(height), _pixels(std::move(pixels)) {
    std::call_once(_decoded, [] {});  // nothing to decode
  }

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
  // Rows top to bottom, 4 bytes a pixel; empty when the file could not be decoded.
  const std::vector<std::uint8_t>& pixels() const;

 private:
  void Decode() const;

  std::string _path;
  int _width;
  int _height;
  mutable std::once_flag _decoded;
  mutable std::vector<std::uint8_t> _pixels;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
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
