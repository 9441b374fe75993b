#pragma once

#include "engine/Backend.h"
#include "engine/Scene.h"

namespace Engine {

// Runs the frame loop of one scene on one backend. Order of a frame: input, fixed steps, starts,
// updates, routines waiting on time or a frame, tweens, late updates, layout, render, routines waiting for
// the end of the frame, then the destruction of what was destroyed during the frame.
class Application {
 public:
  explicit Application(Backend& backend);
  ~Application();

  Scene& scene() { return _scene; }
  Backend& backend() { return _backend; }

  // One frame; false once the backend or Quit asked to stop.
  bool RunFrame();
  void RunFrames(long count);
  // Frames until at least this much game time has passed.
  void RunSeconds(double seconds);

  static void Quit() { _quitRequested = true; }
  bool quitRequested() const { return _quitRequested; }

 private:
  void ReadScreen();

  Backend& _backend;
  Scene _scene;
  double _fixedAccumulator = 0;
  static inline bool _quitRequested = false;
};

}  // namespace Engine
