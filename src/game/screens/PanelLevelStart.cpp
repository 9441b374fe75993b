#include "game/screens/PanelLevelStart.h"

#include "engine/Log.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/GameController.h"

void PanelLevelStart::Show() {
  _shown = true;
  Engine::Log::Info("Level {} announced", GameController::Instance()->currentLevel + 1);
}

void PanelLevelStart::Hide() { _shown = false; }

void PanelLevelStart::UserTappedOK() {
  if (!_shown) return;
  AudioManager::Instance()->playButtonBlip();
  Hide();
  GameController::Instance()->StartLevel();
}

void PanelLevelStart::TappedCancel() {
  if (!_shown) return;
  AudioManager::Instance()->playButtonBlip();
  Hide();
  GameController::Instance()->EndChapter(false);
}
