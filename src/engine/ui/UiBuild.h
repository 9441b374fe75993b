#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The small builders shared by everything that makes screens and panels.
namespace Engine::UiBuild {

inline const Sprite* Art(const char* path) { return Resources::Load<Sprite>(path); }

inline GameObject* Node(Scene& scene, std::string name, Transform* parent) {
  return scene.CreateUIObject(std::move(name), parent);
}

// Placed by its top centre, `y` units below the top of the parent, `x` right of its middle.
inline void FromTop(GameObject* object, Vector2 size, float x, float y) {
  object->rectTransform()->Place({0.5f, 1}, size, {x, -y}, {0.5f, 1});
}

// A picture over the object's rectangle, keeping its shape; without a sprite a plain rectangle.
inline Image* AddImage(GameObject* object, const Sprite* sprite, Color color = Color::White()) {
  auto* image = object->AddComponent<Image>();
  image->sprite = sprite;
  image->color = color;
  image->preserveAspect = true;
  return image;
}

// A nine-slice picture stretched over the object's rectangle, its borders kept.
inline Image* AddSliced(GameObject* object, const Sprite* sprite, Color color = Color::White()) {
  auto* image = object->AddComponent<Image>();
  image->sprite = sprite;
  image->color = color;
  image->type = Image::Type::Sliced;
  return image;
}

}  // namespace Engine::UiBuild
