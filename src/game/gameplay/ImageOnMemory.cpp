/*
 * Fills fixed arrays of sprite pointers from resource paths when the singleton wakes, then answers
 * look-ups from them. The two indexed look-ups go through one bounds check, so a bad index is
 * logged and gives null instead of reading past an array. Callers must therefore be ready for a
 * null picture.
 */
#include "game/gameplay/ImageOnMemory.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"

void ImageOnMemory::Awake() {
  for (std::size_t i = 0; i < iconsDark.size(); ++i) {
    // The index is part of the path: chapter 3 takes menu_icon_3, menu_icon_3_b and
    // menu_icon_3_locked. One loop serves the three arrays because they have the same length.
    iconsDark[i] = Engine::Resources::Load<Engine::Sprite>(fmt::format("Icons/menu_icon_{}", i));
    iconsLight[i] = Engine::Resources::Load<Engine::Sprite>(fmt::format("Icons/menu_icon_{}_b", i));
    iconsLocked[i] = Engine::Resources::Load<Engine::Sprite>(fmt::format("Icons/menu_icon_{}_locked", i));
  }
  // Starts at 1, so numbers[0] stays null; NumberIcon(0) passes the bounds check and returns that
  // null without logging an error.
  for (std::size_t n = 1; n < numbers.size(); ++n)
    numbers[n] = Engine::Resources::Load<Engine::Sprite>(fmt::format("Numbers/{}", n));
  whiteRect = Engine::Resources::Load<Engine::Sprite>("Images/menu_back_white");
}

namespace {

// A look-up past the end is a caller's mistake that should not end the game: logged, and no picture.
template <std::size_t N>
const Engine::Sprite* At(const std::array<const Engine::Sprite*, N>& images, int index, const char* what) {
  if (index >= 0 && static_cast<std::size_t>(index) < N) return images[static_cast<std::size_t>(index)];
  Engine::Log::Error("ImageOnMemory: there is no {} {}", what, index);
  return nullptr;
}

}  // namespace

const Engine::Sprite* ImageOnMemory::ChapterIcon(IconType type, int chapter) {
  const ImageOnMemory* self = Instance();
  switch (type) {
    case IconType::dark: return At(self->iconsDark, chapter, "chapter icon");
    case IconType::light: return At(self->iconsLight, chapter, "chapter icon");
    case IconType::locked: return At(self->iconsLocked, chapter, "chapter icon");
  }
  // Reached only when the type holds a value outside the three enumerators.
  return nullptr;
}

const Engine::Sprite* ImageOnMemory::NumberIcon(int number) { return At(Instance()->numbers, number, "number image"); }

const Engine::Sprite* ImageOnMemory::rectWhite() { return Instance()->whiteRect; }
