#pragma once

#include <vector>

#include "zv/singleton/Singleton.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine
class LevelInfoPointRow;

// Between two levels: announces the next level (number, memorizing time, score so far, chapter
// icon) and lists the taps of the level just played. OK lays the level out; cancel ends the run.
class PanelLevelStart : public ZV::Singleton::Singleton<PanelLevelStart> {
 public:
  Engine::GameObject* mainContainer = nullptr;
  Engine::Text* textLevelName = nullptr;
  Engine::Text* textLevelTime = nullptr;
  Engine::Text* textScore = nullptr;
  Engine::Image* imageLevel = nullptr;
  // How to play, in the room of the tap list while the list is empty (before a run's first level).
  Engine::Text* textHint = nullptr;
  // Above the tap list, which level it lists: the heading names the level about to be played.
  Engine::Text* textListCaption = nullptr;
  // Top to bottom; at least the most taps of a level plus four (13).
  std::vector<LevelInfoPointRow*> rowPointElements;

  void Show();
  void Hide();
  bool isShown() const;
  void UserTappedOK();
  void UserTappedCancel();

 protected:
  // Runs before the panel's first frame: the panel starts hidden.
  void Start() override;
};
