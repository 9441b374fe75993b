#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

class Graphic;
class IPointerClickHandler;
class IDragHandler;
struct Touch;

// Sends the first finger's press and release to the topmost raycast target under it, on every
// canvas of the scene; a release over the same handler that got the press is a click. A finger
// that moves further than DRAG_THRESHOLD pixels drags the nearest drag handler above the target,
// and then clicks nothing.
class EventSystem : public Component {
 public:
  static constexpr float DRAG_THRESHOLD = 12;

  // The topmost active raycast target under the screen point, or null.
  static Graphic* RaycastUI(Vector2 screenPoint);

 protected:
  void Update() override;

 private:
  static IPointerClickHandler* HandlerOf(Graphic* target);
  static IDragHandler* DragHandlerOf(Graphic* target);
  // Follows a drag; true while the finger drags, so the press is not a click.
  bool UpdateDrag(const Touch& touch);
  Ref<Component> _pressed;
  Ref<Component> _dragTarget;
  Vector2 _pressPosition;
  bool _dragging = false;
};

}  // namespace Engine
