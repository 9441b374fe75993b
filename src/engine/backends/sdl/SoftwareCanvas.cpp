/*
 * Draws scenes into an ARGB8888 surface in memory and reads the result back as single pixels, a
 * PNG or RGB24 rows. The constructor makes the surface, its SDL renderer and the scene renderer in
 * that order, each built on the one before; if either SDL step fails, _scene stays null and Render
 * does nothing. The readers look straight at the surface, so they show what the last Render left
 * there.
 */
#include "engine/backends/sdl/SoftwareCanvas.h"

#include "engine/Log.h"
#include "engine/backends/sdl/FontChain.h"
#include "engine/backends/sdl/PngFile.h"
#include "engine/backends/sdl/SceneRenderer.h"

namespace Engine {

SoftwareCanvas::SoftwareCanvas(int width, int height) : _width(width), _height(height) {
  _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
  if (!_renderer) {
    Log::Error("Renderer: cannot draw in software at {}x{} ({})", width, height, SDL_GetError());
    return;
  }
  _scene = std::make_unique<SceneRenderer>(_renderer, FontChain::Shared());
}

SoftwareCanvas::~SoftwareCanvas() {
  // The scene renderer was given the SDL renderer, which in turn draws into the surface, so they
  // go in the reverse order.
  _scene.reset();
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
}

void SoftwareCanvas::Render(const Scene& scene) {
  if (!_scene) return;
  _scene->Draw(scene);
  // SDL may queue draw commands; without the flush the surface could be read before they reach it.
  SDL_RenderFlush(_renderer);
}

std::array<std::uint8_t, 4> SoftwareCanvas::PixelAt(int x, int y) const {
  if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
  // Rows lie pitch bytes apart, which may be more than width * 4.
  const auto* row =
      static_cast<const std::uint8_t*>(_surface->pixels) + static_cast<std::ptrdiff_t>(y) * _surface->pitch;
  Uint32 pixel = 0;
  SDL_memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
  std::array<std::uint8_t, 4> rgba{};
  SDL_GetRGBA(pixel, _surface->format, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
  return rgba;
}

bool SoftwareCanvas::SavePng(const std::filesystem::path& file) const {
  if (!_surface) return false;
  _rgba.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4);
  // RGBA32 puts the bytes in the order R, G, B, A on machines of either byte order.
  SDL_ConvertPixels(_width, _height, SDL_PIXELFORMAT_ARGB8888, _surface->pixels, _surface->pitch,
                    SDL_PIXELFORMAT_RGBA32, _rgba.data(), _width * 4);
  return PngFile::Write(file, _width, _height, _rgba.data(), _width * 4);
}

void SoftwareCanvas::CopyRgb(std::vector<std::uint8_t>& rgb) const {
  rgb.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 3);
  // Without a surface the buffer still gets its full size, and bytes it already held stay as they
  // were.
  if (!_surface) return;
  SDL_ConvertPixels(_width, _height, SDL_PIXELFORMAT_ARGB8888, _surface->pixels, _surface->pitch, SDL_PIXELFORMAT_RGB24,
                    rgb.data(), _width * 3);
}

}  // namespace Engine
