#pragma once

#include "engine/Component.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

// One chapter tile of the menu: playable (icon, progress bar, best score, memorizing time), ready
// to be bought (icon and price) or locked.
class MenuLevelItem : public Engine::Component {
 public:
  static constexpr float IMAGE_BORDER_RATIO = 0.05f;

  int itemChapter = 0;
  Engine::Image* imageBack = nullptr;
  Engine::GameObject* panelActive = nullptr;
  Engine::GameObject* panelReadyForUnlock = nullptr;
  Engine::GameObject* panelLocked = nullptr;
  Engine::Image* pa_imageFront = nullptr;
  Engine::Image* pa_imageChapter = nullptr;
  Engine::Text* pa_textBestScore = nullptr;
  Engine::Text* pa_textTime = nullptr;
  Engine::Image* pr_imageChapter = nullptr;
  Engine::Text* pr_upgradeCost = nullptr;
  // The chapter's emblem on its locked tile, so that a closed chapter still shows which it is.
  Engine::Image* pl_imageChapter = nullptr;

  void SetChapterIndex(int chapter) { itemChapter = chapter; }
  void LoadChapterData();
  void UserTapped();
  // The progress bar's fill for a best level: empty, full, or between the bar's two round ends.
  static float FillAmount(int bestLevel);

 protected:
  bool hasFrameSteps() const override { return false; }
};
