#include "game/screens/PanelLevelStart.h"

#include "game/audio/AudioManager.h"
#include "game/gameplay/GameController.h"

void PanelLevelStart::Show() { _shown = true; }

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
