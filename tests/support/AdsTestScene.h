#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "support/LogPrinting.h"
#include "support/TempDir.h"

namespace Engine {
class RectTransform;
}

namespace Test {

// A headless scene with what ads and the safe area stand on: a main camera, a canvas and the event
// system, with the settings store in a temporary folder. `build` adds objects while the scene is
// built (the framework's event bus: EventBusScene); tests add the rest.
class AdsTestScene {
 public:
  explicit AdsTestScene(Engine::HeadlessBackend::Config config = {},
                        const std::function<void(Engine::Scene&)>& build = {});
  ~AdsTestScene();
  AdsTestScene(const AdsTestScene&) = delete;
  AdsTestScene& operator=(const AdsTestScene&) = delete;

  Engine::Application& app() const { return *_app; }
  Engine::Scene& scene() const { return _app->scene(); }
  Engine::HeadlessBackend& backend() { return _backend; }
  Engine::LogCapture& log() { return _log; }
  Engine::RectTransform* canvas() const { return _canvas; }

  void Frames(long count) { _app->RunFrames(count); }
  void Seconds(double seconds) { _app->RunSeconds(seconds); }
  // Presses finger 0 on the centre of the rectangle and lifts it, as a player's tap: two frames.
  void Tap(const Engine::RectTransform& target);
  // The active UI object of that name, or null.
  Engine::RectTransform* FindRect(std::string_view name) const;

 private:
  TempDir _folders{"tolvu-ads"};
  Engine::LogCapture _log;
  Engine::HeadlessBackend _backend;
  std::unique_ptr<Engine::Application> _app;
  Engine::RectTransform* _canvas = nullptr;
};

}  // namespace Test
