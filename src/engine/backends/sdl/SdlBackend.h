#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Backend.h"

namespace Engine {

class SceneRenderer;

// A desktop window: SDL2 with an accelerated renderer (SDL's software one where there is none),
// frames paced by vsync or, without it, by the display's refresh rate, the left mouse button as
// touch 0 and real touches as further touches. The window may be resized freely: the screen size
// follows its drawable size in pixels, so a high-density display gets every pixel it has.
class SdlBackend : public Backend {
 public:
  struct Config {
    Vector2Int windowSize{540, 960};
    Vector2Int minimumSize{0, 0};  // the smallest the player may make it; none when 0
    std::string title = "tolvu";
    bool vsync = true;
    bool software = false;  // SDL's software renderer even where an accelerated one exists
    bool hidden = false;
  };

  // The window, or null with the reason in `error` when there is no display to open it on.
  static std::unique_ptr<SdlBackend> Create(const Config& config, std::string& error);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  Vector2Int ScreenSize() const override { return _screen; }
  Rect SafeArea() const override;
  bool PollEvents() override;
  double NextFrameTime() override { return _frameTime; }
  void Render(const Scene& scene) override;

  // Draws the scene once more and writes what the window shows to a PNG file.
  bool SaveScreenshot(const Scene& scene, const std::filesystem::path& file);

  SDL_Window* window() const { return _window; }
  SDL_Renderer* renderer() const { return _renderer; }
  bool software() const { return _software; }
  bool vsync() const { return _vsync; }
  std::uint32_t windowId() const { return SDL_GetWindowID(_window); }
  // Milliseconds from the backend's creation to its first presented frame; negative before it.
  double firstPresentMilliseconds() const { return _firstPresent; }
  long presentedFrames() const { return _presented; }

 private:
  SdlBackend() = default;
  void ReadOutputSize();
  Vector2 ToScreen(int windowX, int windowY) const;
  int FingerFor(SDL_FingerID finger, bool allocate);
  void Pace();

  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<SceneRenderer> _scene;
  bool _software = false;
  bool _vsync = false;
  Vector2Int _screen{540, 960};
  Vector2Int _windowSize{540, 960};
  bool _mouseDown = false;
  // Touch fingers get ids 1 and up while they are down; id 0 is the mouse.
  std::array<SDL_FingerID, 10> _fingers{};
  std::array<bool, 10> _fingerUsed{};
  std::uint64_t _created = 0;
  std::uint64_t _frameStart = 0;
  std::uint64_t _lastPresent = 0;
  double _frameTime = 1.0 / 60.0;
  double _refreshInterval = 1.0 / 60.0;
  double _firstPresent = -1;
  long _presented = 0;
};

}  // namespace Engine
