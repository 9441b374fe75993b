#pragma once

#include "engine/Object.h"
#include "zv/audio/AudioController.h"
#include "zv/singleton/Singleton.h"

// The game's sounds, one play operation each, over the framework's AudioController, and its music:
// one loop for the menu, one for play.
class AudioManager : public ZV::Singleton::Singleton<AudioManager> {
 public:
  // The number blip comes in pitched copies, one for each tap of the largest level.
  static constexpr int NUMBER_BLIP_STEPS = 9;

  Engine::Ref<ZV::Audio::AudioController> ac;

  void playButtonBlip();
  void playButtonLockedBlip();
  void playNumberBlip();
  // The copy for this correct tap of a level, 0 the first: each a step higher than the last.
  void playNumberBlip(int step);
  void playWon();
  void playLose();
  void playCantClick();
  void PlaySoundNutsIncrease();

  bool isSoundOn() const;
  void toggleAudio();

  void playMusicMenu();
  void playMusicPlay();
  // Keeps the music silent while a video with its own sound plays.
  void pauseMusic(bool paused);
  bool isMusicOn() const;
  void toggleMusic();

 protected:
  // Runs when the component is created: takes the controller and registers the game's effects and music.
  void Awake() override;

 private:
  ZV::Audio::AudioController& Controller();
};
