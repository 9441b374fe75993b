#pragma once

#include "zv/singleton/Singleton.h"

namespace Engine {
class GameObject;
}  // namespace Engine

// The level's pause: the board's pause button, the back button during a level, or the player
// looking away (the window losing its focus, a hidden page) stop the level's clock and hide its
// board under a panel that resumes the level or leaves it for the menu.
class PanelPause : public ZV::Singleton::Singleton<PanelPause> {
 public:
  Engine::GameObject* mainContainer = nullptr;
  // Shown on the board while a level is in play and not paused.
  Engine::GameObject* buttonPause = nullptr;

  bool isShown() const;
  // Pauses the level in play; nothing happens without one.
  void Show();
  void TappedPause();
  void TappedResume();
  void TappedMenu();

 protected:
  // Runs at creation: hides the panel and the button, and gives both their answer to the back button.
  void Awake() override;
  // Runs every frame: the button follows the level, and a level pauses when the player looks away.
  void Update() override;

 private:
  void Hide();
};
