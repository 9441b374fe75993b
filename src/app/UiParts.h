#pragma once

#include <string>

#include "app/LocalizedCaption.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The small builders the files that make screens and panels share.
namespace UiParts {

inline const Engine::Sprite* Art(const char* path) { return Engine::Resources::Load<Engine::Sprite>(path); }

inline Engine::GameObject* Node(Engine::Scene& scene, std::string name, Engine::Transform* parent) {
  return scene.CreateUIObject(std::move(name), parent);
}

// Placed by its top centre, `y` units below the top of the parent, `x` right of its middle.
inline void FromTop(Engine::GameObject* object, Engine::Vector2 size, float x, float y) {
  object->rectTransform()->Place({0.5f, 1}, size, {x, -y}, {0.5f, 1});
}

// A picture over the object's rectangle, keeping its shape; without a sprite a plain rectangle.
inline Engine::Image* AddImage(Engine::GameObject* object, const Engine::Sprite* sprite,
                               Engine::Color color = Engine::Color::White()) {
  auto* image = object->AddComponent<Engine::Image>();
  image->sprite = sprite;
  image->color = color;
  image->preserveAspect = true;
  return image;
}

// A nine-slice picture stretched over the object's rectangle, its borders kept.
inline Engine::Image* AddSliced(Engine::GameObject* object, const Engine::Sprite* sprite,
                                Engine::Color color = Engine::Color::White()) {
  auto* image = object->AddComponent<Engine::Image>();
  image->sprite = sprite;
  image->color = color;
  image->type = Engine::Image::Type::Sliced;
  return image;
}

// The text follows the string table's entry for `key` in the selected language.
inline void Caption(Engine::Text* text, const char* key) {
  text->gameObject()->AddComponent<LocalizedCaption>()->key = key;
}

}  // namespace UiParts
