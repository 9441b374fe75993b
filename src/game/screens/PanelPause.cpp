/*
 * Pauses the running level and offers to resume or leave it. The pause button, the back button and
 * a lost focus all go through Show, which pauses the level before the panel appears. TappedResume
 * undoes that pause, while TappedMenu quits the level without resuming it.
 */
#include "game/screens/PanelPause.h"

#include "engine/BackHandler.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/GameController.h"
#include "game/screens/PanelVisibility.h"

void PanelPause::Awake() {
  if (mainContainer) mainContainer->SetActive(false);
  if (buttonPause) buttonPause->SetActive(false);
  Engine::BackHandler::Attach(mainContainer, this, [this] { TappedResume(); });
  // The board is a screen of its own: over it, any panel answers first.
  Engine::BackHandler::Attach(
      buttonPause, this, [this] { Show(); }, Engine::BackHandler::Layer::Screen);
}

bool PanelPause::isShown() const { return mainContainer && mainContainer->activeSelf(); }

void PanelPause::Update() {
  const GameController* game = GameController::Instance();
  // Polled every frame, so Show can be called repeatedly while the focus is away; its own guard
  // makes the repeats harmless.
  if (Engine::Input::focusLost() && game->levelRunning()) Show();
  if (buttonPause) buttonPause->SetActive(game->levelRunning() && !isShown());
}

void PanelPause::Show() {
  GameController* game = GameController::Instance();
  if (!game->levelRunning() || isShown()) return;
  game->PauseLevel(true);
  // Hides the button at once instead of leaving it to the next Update.
  if (buttonPause) buttonPause->SetActive(false);
  SetPanelShown(mainContainer, "PanelPause", true);
}

void PanelPause::Hide() { SetPanelShown(mainContainer, "PanelPause", false); }

void PanelPause::TappedPause() {
  AudioManager::Instance()->playButtonBlip();
  Show();
}

void PanelPause::TappedResume() {
  AudioManager::Instance()->playButtonBlip();
  Hide();
  GameController::Instance()->PauseLevel(false);
}

void PanelPause::TappedMenu() {
  AudioManager::Instance()->playButtonBlip();
  Hide();
  GameController::Instance()->QuitLevel();
}
