/*
 * Draws the player's settings as switches and passes each tap on to whoever owns the setting. No
 * state is kept here: Refresh reads everything anew from AudioManager and PlayerSettings, on
 * opening and on SETTINGS_CHANGED. Sound and music go through MenuController and are redrawn
 * directly after the tap, while the other switches are written to PlayerSettings and leave the
 * redraw to the event.
 */
#include "game/screens/PanelSettings.h"

#include "engine/BackHandler.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Constants.h"
#include "game/audio/AudioManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelAbout.h"
#include "game/screens/PanelVisibility.h"
#include "game/settings/PlayerSettings.h"
#include "zv/events/EventManager.h"
#include "zv/language/GAME_EVENT.h"

using ZV::Events::EventManager;

void PanelSettings::Awake() {
  if (mainContainer) {
    mainContainer->SetActive(false);
    Engine::BackHandler::Attach(mainContainer, this, [this] { TappedClose(); });
  }
  // Listens from creation on, so the switches are also redrawn by changes made while the panel is
  // hidden.
  EventManager::StartListening(GameEvent::SETTINGS_CHANGED, {this, &PanelSettings::Refresh});
}

void PanelSettings::OnDestroy() {
  EventManager::StopListening(GameEvent::SETTINGS_CHANGED, {this, &PanelSettings::Refresh});
}

bool PanelSettings::isShown() const { return mainContainer && mainContainer->activeSelf(); }

void PanelSettings::Show() {
  // Drawn before the panel appears, so it opens with the current values.
  Refresh();
  SetPanelShown(mainContainer, "PanelSettings", true);
}

void PanelSettings::Hide() { SetPanelShown(mainContainer, "PanelSettings", false); }

void PanelSettings::ShowSwitch(const Switch& view, bool on, bool available) const {
  if (view.track) {
    view.track->color = on ? trackOn : trackOff;
    // Replaces the on or off tint, so an unavailable switch shows its state by the knob's side
    // alone.
    if (!available) view.track->color = {0.5f, 0.5f, 0.5f, 1};
  }
  if (view.knob) {
    // With a travel of 34 the knob sits at 34 when on and at -34 when off, a distance of 68
    // between the two.
    view.knob->anchoredPosition = {on ? knobTravel : -knobTravel, 0};
    // Only the alpha changes, so the knob keeps its own colour.
    if (auto* knob = view.knob->gameObject()->GetComponent<Engine::Image>()) knob->color.a = available ? 1 : 0.5f;
  }
}

void PanelSettings::Refresh() {
  const PlayerSettings* settings = PlayerSettings::Instance();
  const bool canVibrate = PlayerSettings::canVibrate();
  ShowSwitch(switchSound, AudioManager::Instance()->isSoundOn());
  // Music is heard only with sound on: its switch is dimmed, keeping its setting, as the menu's is.
  ShowSwitch(switchMusic, AudioManager::Instance()->isMusicOn(), AudioManager::Instance()->isSoundOn());
  // Without vibration the switch is drawn as off whatever the stored setting says; the setting
  // itself is not touched.
  ShowSwitch(switchVibration, canVibrate && settings->vibration(), canVibrate);
  if (textVibration) textVibration->color.a = canVibrate ? 1 : 0.5f;
  ShowSwitch(switchReducedMotion, settings->reducedMotion());
  ShowSwitch(switchLargerText, settings->largerText());
  ShowSwitch(switchHighContrast, settings->highContrast());
}

void PanelSettings::TappedSound() {
  // The menu's own button shows the switch too, so it goes through the menu, which sounds the blip.
  MenuController::Instance()->TappedSoundToggle();
  Refresh();
}

void PanelSettings::TappedMusic() {
  // The menu's own switch shows it too, and the music starts or stops there.
  MenuController::Instance()->TappedMusicToggle();
  Refresh();
}

void PanelSettings::TappedVibration() {
  // The row is dimmed but still takes taps, so the refusal is made here, before the setting can
  // change.
  if (!PlayerSettings::canVibrate()) {
    AudioManager::Instance()->playButtonLockedBlip();
    return;
  }
  PlayerSettings* settings = PlayerSettings::Instance();
  settings->vibration(!settings->vibration());
  AudioManager::Instance()->playButtonBlip();
  // Reads the setting back after the flip, so feedback follows only when vibration was just turned
  // on.
  if (settings->vibration()) settings->TapFeedback(true);
}

void PanelSettings::TappedReducedMotion() {
  PlayerSettings* settings = PlayerSettings::Instance();
  settings->reducedMotion(!settings->reducedMotion());
  AudioManager::Instance()->playButtonBlip();
}

void PanelSettings::TappedLargerText() {
  PlayerSettings* settings = PlayerSettings::Instance();
  settings->largerText(!settings->largerText());
  AudioManager::Instance()->playButtonBlip();
}

void PanelSettings::TappedHighContrast() {
  PlayerSettings* settings = PlayerSettings::Instance();
  settings->highContrast(!settings->highContrast());
  AudioManager::Instance()->playButtonBlip();
}

void PanelSettings::TappedLanguage() {
  AudioManager::Instance()->playButtonBlip();
  // Only announces the request; this panel stays open.
  EventManager::TriggerEvent(ZV::Multilanguage::GAME_EVENT::OPEN_LANGUAGE_SELECTION);
}

void PanelSettings::TappedAbout() {
  AudioManager::Instance()->playButtonBlip();
  if (panelAbout) panelAbout->Show();
}

void PanelSettings::TappedClose() {
  AudioManager::Instance()->playButtonBlip();
  Hide();
}
