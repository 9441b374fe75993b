#pragma once

#include "engine/ui/Graphic.h"

namespace Engine {

struct Sprite;

// A sprite stretched over its rectangle, tinted by its colour. Sliced images keep the sprite's
// nine-slice borders; filled images show the left fillAmount of the picture.
class Image : public Graphic {
 public:
  static constexpr Role ROLE = Role::Image;
  Image() : Graphic(ROLE) {}
  enum class Type { Simple, Sliced, Filled };

  const Sprite* sprite = nullptr;
  Type type = Type::Simple;
  float fillAmount = 1;
  bool preserveAspect = false;
};

}  // namespace Engine
