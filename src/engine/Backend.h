#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/services/ShareRequest.h"

namespace Engine {

class Scene;

// What a platform provides to the frame loop. A new backend implements each of these; see
// backends/headless for the smallest complete one.
class Backend {
 public:
  virtual ~Backend() = default;

  // Screen size in pixels and the part of it not covered by notches or rounded corners.
  virtual Vector2Int ScreenSize() const = 0;
  virtual Rect SafeArea() const = 0;
  // Pushes this frame's touches into Input; false once the player has asked to quit.
  virtual bool PollEvents() = 0;
  // Seconds of game time the frame that is starting lasts.
  virtual double NextFrameTime() = 0;
  // Draws the scene as it stands after the layout phase.
  virtual void Render(const Scene& scene) = 0;
  // Hands an address to the system (a browser); a backend without one does nothing with it.
  virtual void OpenURL(const std::string& /*url*/) {}
  // Hands a text and a picture file to the system's sharing; a backend without one does nothing.
  virtual void Share(const ShareRequest& /*request*/) {}
  // A short buzz of the device, where it has a motor the game may use.
  virtual bool CanVibrate() const { return false; }
  virtual void Vibrate(int /*milliseconds*/) {}
  // Hands a line to the system's screen reader; a backend without one does nothing with it.
  virtual void Announce(const std::string& /*text*/) {}
  // Whether every frame must come out the same on any machine (tests, scripted runs): then a video
  // waits for its pictures instead of skipping those its decoder did not have in time.
  virtual bool deterministic() const { return false; }
};

}  // namespace Engine
