#pragma once

#include "engine/Math.h"

namespace Engine {

class GameObject;
class Scene;

// Whether anything the scene draws after `object` and its children, as the renderers draw it,
// covers `point` (screen pixels from the lower left): a panel's backdrop, a banner, a full-screen
// ad. Pieces are taken as their rectangles, cut by their masks; an object not drawn at all is
// reported covered, as nothing of it is in view.
bool IsDrawnOver(const Scene& scene, const GameObject& object, Vector2 point);

}  // namespace Engine
