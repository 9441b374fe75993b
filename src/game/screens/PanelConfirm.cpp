/*
 * Asks a question and runs the caller's callback for the answer; going back counts as cancel. Show
 * stores both callbacks, and either tap uses one of them and then closes the panel.
 */
#include "game/screens/PanelConfirm.h"

#include "engine/BackHandler.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/screens/PanelVisibility.h"

void PanelConfirm::Awake() {
  if (mainContainer) mainContainer->SetActive(false);
  Engine::BackHandler::Attach(mainContainer, this, [this] { UserTappedCancel(); });
}

bool PanelConfirm::isShown() const { return mainContainer && mainContainer->activeSelf(); }

void PanelConfirm::Show(const std::string& title, const std::string& detail, Engine::Callback<void()> callbackOK,
                        Engine::Callback<void()> callbackCancel) {
  textTitle->text = title;
  textDetail->text = detail;
  cbOK = std::move(callbackOK);
  cbCancel = std::move(callbackCancel);
  SetPanelShown(mainContainer, "PanelConfirm", true);
}

void PanelConfirm::UserTappedOK() {
  AudioManager::Instance()->playButtonBlip();
  // Held in a local, so the function being run does not depend on the member. The panel is still
  // shown while it runs.
  const Engine::Callback<void()> callback = std::move(cbOK);
  callback();
  Hide();
}

void PanelConfirm::UserTappedCancel() {
  AudioManager::Instance()->playButtonBlip();
  const Engine::Callback<void()> callback = std::move(cbCancel);
  callback();
  Hide();
}

void PanelConfirm::Hide() {
  // Also drops the answer not chosen, along with whatever it captured.
  cbOK = nullptr;
  cbCancel = nullptr;
  SetPanelShown(mainContainer, "PanelConfirm", false);
}
