#pragma once

#include <memory>

#include "engine/ApplicationConfig.h"
#include "engine/Backend.h"
#include "engine/Scene.h"

namespace Engine {

namespace internal {
class Runtime;
}

// Runs the frame loop of one scene on one backend, and owns everything the run keeps between
// frames (time, input, screen, devices, stores, the per-run state of the layers above): a new
// Application is a fresh start. One exists at a time; what it is given is kept for its whole run.
// Order of a frame: input, fixed steps, starts, updates, routines waiting on time or a frame,
// tweens, late updates, layout, render, routines waiting for the end of the frame, then the
// destruction of what was destroyed during the frame.
class Application {
 public:
  explicit Application(Backend& backend, ApplicationConfig config = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  Scene& scene() { return _scene; }
  Backend& backend() { return _backend; }

  // One frame; false once the backend or Quit asked to stop.
  bool RunFrame();
  void RunFrames(long count);
  // Frames until at least this much game time has passed.
  void RunSeconds(double seconds);

  // Asks the running Application to stop after this frame.
  static void Quit();
  bool quitRequested() const;
  // Takes a request to quit back, and frames run again: a browser page is left by the browser, and
  // one that has nowhere to go plays on.
  void CancelQuit();

  // Seconds of game time from now during which frames would change nothing unless input arrives
  // (Scene::IdleFor; 0 while a touch is down, a text field has focus or a video plays).
  double IdleFor() const;
  // Moves the game's clock on by frames that were not run while idle, no more than IdleFor gave,
  // so that whatever was due comes on time in the next frame.
  void SkipIdleTime(double seconds);

 private:
  void ReadScreen();

  Backend& _backend;
  // Declared before the scene: the scene's objects use the runtime until the last is destroyed.
  std::unique_ptr<internal::Runtime> _runtime;
  Scene _scene;
  double _fixedAccumulator = 0;
};

}  // namespace Engine
