/*
 * Keeps the player's choices in the settings store and passes on the two that the engine itself
 * acts on. Getters read the store each time, so there is no second copy here to fall out of step.
 * A setter writes, saves, applies and then announces the change, in that order.
 */
#include "game/settings/PlayerSettings.h"

#include "engine/services/Haptics.h"
#include "engine/services/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/Constants.h"
#include "zv/events/EventManager.h"

// With no stored value the caller's default decides: vibration reads as 1, so on, the other
// choices as 0, so off.
bool PlayerSettings::Get(const char* key, bool absent) {
  return Engine::SettingsStore::Main().GetInt(key, absent ? 1 : 0) != 0;
}

void PlayerSettings::Set(const char* key, bool on) {
  Engine::SettingsStore& store = Engine::SettingsStore::Main();
  store.SetInt(key, on ? 1 : 0);
  store.Save();
  Apply();
  // Sent last, so a listener that reads a setting or the engine's text factor already finds the
  // new value.
  ZV::Events::EventManager::TriggerEvent(GameEvent::SETTINGS_CHANGED);
}

bool PlayerSettings::vibration() const { return Get(VIBRATION_KEY, true); }
void PlayerSettings::vibration(bool on) { Set(VIBRATION_KEY, on); }
bool PlayerSettings::reducedMotion() const { return Get(REDUCED_MOTION_KEY, false); }
void PlayerSettings::reducedMotion(bool on) { Set(REDUCED_MOTION_KEY, on); }
bool PlayerSettings::largerText() const { return Get(LARGER_TEXT_KEY, false); }
void PlayerSettings::largerText(bool on) { Set(LARGER_TEXT_KEY, on); }
bool PlayerSettings::highContrast() const { return Get(HIGH_CONTRAST_KEY, false); }
void PlayerSettings::highContrast(bool on) { Set(HIGH_CONTRAST_KEY, on); }

bool PlayerSettings::canVibrate() { return Engine::Haptics::available(); }

void PlayerSettings::TapFeedback(bool correct) {
  if (vibration() && canVibrate()) Engine::Haptics::Vibrate(correct ? CORRECT_TAP_BUZZ_MS : WRONG_TAP_BUZZ_MS);
}

void PlayerSettings::Awake() { Apply(); }

void PlayerSettings::Start() { canVibrate(); }

// Vibration and high contrast are not pushed anywhere: they are read from the store when needed.
void PlayerSettings::Apply() {
  Engine::Tweens::reducedMotion() = reducedMotion();
  Engine::Text::sizeFactor() = largerText() ? LARGER_TEXT_FACTOR : 1.0f;
}
