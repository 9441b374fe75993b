#pragma once

#include <array>

#include "zv/singleton/Singleton.h"

namespace Engine {
struct Sprite;
}

// Every picture the board and the chapter tiles draw, loaded once at creation and handed out by index.
class ImageOnMemory : public ZV::Singleton::Singleton<ImageOnMemory> {
 public:
  enum class IconType { dark = 0, light = 1, locked = 2 };

  std::array<const Engine::Sprite*, 12> iconsDark{};
  std::array<const Engine::Sprite*, 12> iconsLight{};
  std::array<const Engine::Sprite*, 12> iconsLocked{};
  std::array<const Engine::Sprite*, 10> numbers{};
  const Engine::Sprite* whiteRect = nullptr;

  static const Engine::Sprite* ChapterIcon(IconType type, int chapter);
  // Null for 0, which has no picture.
  static const Engine::Sprite* NumberIcon(int number);
  static const Engine::Sprite* rectWhite();

 protected:
  void Awake() override;
};
