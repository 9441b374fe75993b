#pragma once

#include <string_view>

#include "zv/singleton/Singleton.h"

// The player's choices beyond the sound switch, each an integer 0 or 1 in the settings store, saved
// and applied the moment it changes and again when the game starts: vibration on a tap where the
// device has a motor, reduced motion (transforms jump, fades stay, every duration kept), larger
// text and high contrast. Screens that look different under a choice listen for SETTINGS_CHANGED.
class PlayerSettings : public ZV::Singleton::Singleton<PlayerSettings> {
 public:
  static constexpr const char* VIBRATION_KEY = "vibration";
  static constexpr const char* REDUCED_MOTION_KEY = "reducedMotion";
  static constexpr const char* LARGER_TEXT_KEY = "largerText";
  static constexpr const char* HIGH_CONTRAST_KEY = "highContrast";
  static constexpr float LARGER_TEXT_FACTOR = 1.25f;
  static constexpr int CORRECT_TAP_BUZZ_MS = 15;
  static constexpr int WRONG_TAP_BUZZ_MS = 120;

  bool vibration() const;
  void vibration(bool on);
  bool reducedMotion() const;
  void reducedMotion(bool on);
  bool largerText() const;
  void largerText(bool on);
  bool highContrast() const;
  void highContrast(bool on);

  // Whether this device can vibrate at all; the settings row is dimmed where it cannot.
  static bool canVibrate();
  // A short buzz for a correct tap, a longer one for a wrong one, when the player wants them.
  void TapFeedback(bool correct);

 protected:
  // Runs at creation: applies what the store holds, before any screen draws.
  void Awake() override;
  // Runs before the first frame: asks the device about its motor now, so that no tap in play waits
  // for the answer.
  void Start() override;

 private:
  static bool Get(const char* key, bool absent);
  void Set(const char* key, bool on);
  void Apply();
};
