#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace Engine {
class GameObject;
}

// Plays a script of steps through the real touch input, as a finger would: a tap presses at the
// centre of the named object's rectangle on screen, as the frame laid it out, and lifts a frame
// later. Steps wait up to 5 s of game time for their object to be active, and press it only where
// a touch reaches it (not where another object covers it). A step that cannot be done reports one
// line and ends the game with status 3. `locate` prints where an object is and whether it is in view.
class ScriptPlayer : public Engine::Component {
 public:
  static constexpr int FAILURE_STATUS = 3;
  // How long tap and type wait for their object.
  static constexpr double FIND_TIME_LIMIT = 5;

  std::vector<ScriptStep> steps;
  // Writes what the screen shows to a PNG file; false when it could not.
  std::function<bool(const std::string& file)> screenshot;
  // Where the line of a failed step goes.
  std::function<void(const std::string& line)> report;
  // Where the JSON lines of steps that print (locate) go.
  std::function<void(const std::string& line)> output;
  // Whether the game quits once the last step is done; otherwise it goes on for the player.
  bool quitAtEnd = true;

  int status() const { return _status; }
  bool finished() const { return _finished; }

  // The active object that NAME names: its last part is the object's name, each part before it the
  // name or component class of an ancestor further up ("PanelConfirm/UserTappedOK"). Null when none.
  static Engine::GameObject* Find(const Engine::Scene& scene, std::string_view name);
  // The centre of the object's rectangle on screen, in pixels from the lower left: its UI rectangle
  // through its canvas's camera, else its collider or its position through the main camera.
  static bool ScreenCentre(const Engine::GameObject& object, Engine::Vector2& centre);
  // The object's rectangle on screen in pixels from the lower left, found as ScreenCentre finds its
  // centre; a world object without a collider or sprite is a point.
  static bool ScreenRect(const Engine::GameObject& object, Engine::Rect& rect);
  // The line locate prints for the object: its rectangle in whole pixels, and whether its centre
  // is on the screen and not under anything drawn above it.
  static std::string RectLine(const Engine::Scene& scene, const Engine::GameObject& object, std::string_view name);

 protected:
  // Runs before the first frame of play: starts the steps.
  void Start() override;

 private:
  Engine::Routine Play();
  void Fail(const ScriptStep& step, const std::string& reason);

  int _status = 0;
  bool _finished = false;
};
