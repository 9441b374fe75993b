#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

class Graphic;
class IPointerClickHandler;

// Sends the first finger's press and release to the topmost raycast target under it, on every
// canvas of the scene; a release over the same handler that got the press is a click.
class EventSystem : public Component {
 public:
  // The topmost active raycast target under the screen point, or null.
  static Graphic* RaycastUI(Vector2 screenPoint);

 protected:
  void Update() override;

 private:
  static IPointerClickHandler* HandlerOf(Graphic* target);
  Ref<Component> _pressed;
};

}  // namespace Engine
