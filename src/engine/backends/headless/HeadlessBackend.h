#pragma once

#include <functional>

#include "engine/Backend.h"

namespace Engine {

// No window: frames of a fixed length, a configurable screen and safe area, touches injected by
// the caller. Used by tests, benchmarks and scripted play.
class HeadlessBackend : public Backend {
 public:
  struct Config {
    Vector2Int screenSize{1080, 1920};
    Rect safeArea{0, 0, 0, 0};  // empty means the whole screen
    double frameTime = 1.0 / 60.0;
    // As a phone with a vibration motor, for tests of what uses it.
    bool canVibrate = false;
  };

  HeadlessBackend() = default;
  explicit HeadlessBackend(Config config) : _config(config) {}

  Config& config() { return _config; }

  Vector2Int ScreenSize() const override { return _config.screenSize; }
  Rect SafeArea() const override;
  bool PollEvents() override { return !_quit; }
  double NextFrameTime() override { return _config.frameTime; }
  void Render(const Scene& scene) override;
  bool deterministic() const override { return true; }
  bool CanVibrate() const override { return _config.canVibrate; }

  void RequestQuit() { _quit = true; }
  // Called in the render phase, for a software renderer or a screenshot.
  std::function<void(const Scene&)> renderer;

 private:
  Config _config;
  bool _quit = false;
};

}  // namespace Engine
