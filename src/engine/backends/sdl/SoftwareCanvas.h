#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace Engine {

class Scene;
class SceneRenderer;

// Draws a scene into pixels in memory with SDL's software renderer: the same drawing code the window
// uses, on a machine without a display. For screenshots, tests and benchmarks.
class SoftwareCanvas {
 public:
  SoftwareCanvas(int width, int height);
  ~SoftwareCanvas();
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  // False, after an error line, when SDL could not make the surface or its renderer.
  bool ok() const { return _scene != nullptr; }
  int width() const { return _width; }
  int height() const { return _height; }

  void Render(const Scene& scene);
  // Red, green, blue and alpha of the pixel x, y counted from the upper left corner.
  std::array<std::uint8_t, 4> PixelAt(int x, int y) const;
  bool SavePng(const std::filesystem::path& file) const;
  // The pixels as RGB24 rows, top row first, into `rgb` (resized once, then reused).
  void CopyRgb(std::vector<std::uint8_t>& rgb) const;
  SceneRenderer& renderer() { return *_scene; }

 private:
  int _width;
  int _height;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<SceneRenderer> _scene;
  mutable std::vector<std::uint8_t> _rgba;
};

}  // namespace Engine
