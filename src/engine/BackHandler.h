#pragma once

#include <functional>

#include "engine/Callback.h"
#include "engine/Component.h"

namespace Engine {

class GameObject;

// The phone's back button, as one mechanism for every screen: whatever is open puts a BackHandler
// on its content, and the handler answers the back key while its object is active. A press goes to
// the topmost handler: the one of the highest layer, and of those the one enabled last. A video
// over the game takes the press itself.
class BackHandler : public Component {
 public:
  // A full screen under its panels, the panels over it, and what lies over every screen (an ad).
  enum class Layer { Screen, Panel, Overlay };

  Layer layer = Layer::Panel;
  Callback<void()> answer;

  // Puts a handler on `object` that runs `onBack` (dying with `receiver`) while the object is active.
  static BackHandler* Attach(GameObject* object, const Object* receiver, std::function<void()> onBack,
                             Layer layer = Layer::Panel);
  // The handler a press would reach now, or null when nothing is open.
  static BackHandler* Top();
  // The frame loop's step: runs the topmost answer when the back key was pressed this frame.
  static void AnswerBack();

 protected:
  // Runs when the object opens: the handler goes on top of its layer.
  void OnEnable() override;
  // Runs when the object closes or the handler goes away: a press no longer reaches it.
  void OnDisable() override;
  bool hasFrameSteps() const override { return false; }
};

}  // namespace Engine
