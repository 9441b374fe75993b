#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace Engine {
class Text;
}

// Tells the screen reader what the panels say that matters to a player who cannot see them: the
// next level and the score when the level panel opens, the chapter's result, the retry question.
// The texts are the panels' own, in the game's language, read once their lookups have filled them.
class ScreenAnnouncer : public Engine::Component {
 public:
  // How many frames a panel's texts may take to arrive before the announcement goes without them.
  static constexpr int WAIT_FRAMES = 30;

  // The panel's texts as one line, the empty ones left out.
  static std::string Join(const std::vector<const Engine::Text*>& texts);

 protected:
  // Runs at creation: listens for panels being shown.
  void Awake() override;
  void OnDestroy() override;
  // Runs every frame: says what a panel shown since shows, once its texts are there.
  void LateUpdate() override;

 private:
  void PanelShown(const std::string& panel);
  void TryAnnounce(bool waitedEnough);
  std::vector<const Engine::Text*> TextsOf(const std::string& panel) const;

  std::string _pending;
  int _waited = 0;
};
