#include "game/gameplay/ImageOnMemory.h"

#include <fmt/format.h>

#include "engine/Resources.h"
#include "engine/Sprite.h"

void ImageOnMemory::Awake() {
  for (std::size_t i = 0; i < iconsDark.size(); ++i) {
    iconsDark[i] = Engine::Resources::Load<Engine::Sprite>(fmt::format("Icons/menu_icon_{}", i));
    iconsLight[i] = Engine::Resources::Load<Engine::Sprite>(fmt::format("Icons/menu_icon_{}_b", i));
  }
  for (std::size_t n = 1; n < numbers.size(); ++n)
    numbers[n] = Engine::Resources::Load<Engine::Sprite>(fmt::format("Numbers/{}", n));
  whiteRect = Engine::Resources::Load<Engine::Sprite>("Images/menu_back_white");
}

const Engine::Sprite* ImageOnMemory::ChapterIcon(IconType type, int chapter) {
  const ImageOnMemory* self = Instance();
  const auto index = static_cast<std::size_t>(chapter);
  switch (type) {
    case IconType::dark: return self->iconsDark.at(index);
    case IconType::light: return self->iconsLight.at(index);
  }
  return nullptr;
}

const Engine::Sprite* ImageOnMemory::NumberIcon(int number) {
  return Instance()->numbers.at(static_cast<std::size_t>(number));
}

const Engine::Sprite* ImageOnMemory::rectWhite() { return Instance()->whiteRect; }
