#pragma once

#include "engine/Math.h"
#include "zv/singleton/Singleton.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Engine
class PanelAbout;

// The player's settings, one row each: sound, music, vibration, reduced motion, larger text and high
// contrast switch at a tap and apply at once; language opens the language panel and About the
// version and licences. Vibration is dimmed where the device has no motor.
class PanelSettings : public ZV::Singleton::Singleton<PanelSettings> {
 public:
  // A switch's look: a track tinted by its state and a knob at its left (off) or right (on) end.
  struct Switch {
    Engine::Image* track = nullptr;
    Engine::RectTransform* knob = nullptr;
  };

  Engine::GameObject* mainContainer = nullptr;
  Switch switchSound;
  Switch switchMusic;
  Switch switchVibration;
  Switch switchReducedMotion;
  Switch switchLargerText;
  Switch switchHighContrast;
  // The vibration row's caption, dimmed with its switch where nothing can vibrate.
  Engine::Text* textVibration = nullptr;
  PanelAbout* panelAbout = nullptr;
  Engine::Color trackOn{0.4f, 0.4f, 0.8f, 1};
  Engine::Color trackOff{0.4f, 0.4f, 0.4f, 1};
  // How far the knob sits from the track's middle.
  float knobTravel = 34;

  void Show();
  void Hide();
  bool isShown() const;

  void TappedSound();
  void TappedMusic();
  void TappedVibration();
  void TappedReducedMotion();
  void TappedLargerText();
  void TappedHighContrast();
  void TappedLanguage();
  void TappedAbout();
  void TappedClose();

 protected:
  // Runs at creation: hides the panel and follows changes of the settings.
  void Awake() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void ShowSwitch(const Switch& view, bool on, bool available = true) const;
};
