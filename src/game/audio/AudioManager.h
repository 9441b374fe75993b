#pragma once

#include <string_view>

#include "zv/singleton/Singleton.h"

// The game's sounds, one play operation each.
// FIXME: names the effect in the log instead of playing it until the sound channels exist.
class AudioManager : public ZV::Singleton::Singleton<AudioManager> {
 public:
  void playButtonBlip() { Play("soundButtonBlip"); }
  void playButtonLockedBlip() { Play("soundButtonLockedBlip"); }
  void playNumberBlip() { Play("soundNumberBlip"); }
  void playWon() { Play("soundWon"); }
  void playLose() { Play("soundLose"); }
  void playCantClick() { Play("soundCantClick"); }
  void PlaySoundNutsIncrease() { Play("soundNutsIncrease"); }

 private:
  static void Play(std::string_view effect);
};
