#pragma once

#include "engine/Object.h"
#include "zv/audio/AudioController.h"
#include "zv/singleton/Singleton.h"

// The game's sounds, one play operation each, over the framework's AudioController.
class AudioManager : public ZV::Singleton::Singleton<AudioManager> {
 public:
  Engine::Ref<ZV::Audio::AudioController> ac;

  void playButtonBlip();
  void playButtonLockedBlip();
  void playNumberBlip();
  void playWon();
  void playLose();
  void playCantClick();
  void PlaySoundNutsIncrease();

  bool isSoundOn() const;
  void toggleAudio();

 protected:
  // Runs when the component is created: takes the controller and registers the game's seven effects.
  void Awake() override;

 private:
  ZV::Audio::AudioController& Controller();
};
