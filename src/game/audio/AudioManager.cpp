/*
 * Registers seven sound effects with the shared audio controller under fixed names and plays each
 * by its name. A name in a play method must match the one registered in Awake. Calls that play or
 * toggle go through Controller(), which fetches the controller again when the stored reference is
 * empty.
 */
#include "game/audio/AudioManager.h"

void AudioManager::Awake() {
  ac = ZV::Audio::AudioController::Instance();
  ac->RegisterSoundEffect("soundButtonBlip", "Sounds/ButtonBlip");
  ac->RegisterSoundEffect("soundButtonLockedBlip", "Sounds/ButtonLockBlip");
  ac->RegisterSoundEffect("soundNumberBlip", "Sounds/NumberBlip");
  ac->RegisterSoundEffect("soundWon", "Sounds/WonGame");
  ac->RegisterSoundEffect("soundLose", "Sounds/LoseGame");
  ac->RegisterSoundEffect("soundCantClick", "Sounds/Bleep_CantClick");
  ac->RegisterSoundEffect("soundNutsIncrease", "Sounds/NutsIncrease");
}

void AudioManager::playButtonBlip() { Controller().PlaySoundEffect("soundButtonBlip"); }
void AudioManager::playButtonLockedBlip() { Controller().PlaySoundEffect("soundButtonLockedBlip"); }
void AudioManager::playNumberBlip() { Controller().PlaySoundEffect("soundNumberBlip"); }
void AudioManager::playWon() { Controller().PlaySoundEffect("soundWon"); }
void AudioManager::playLose() { Controller().PlaySoundEffect("soundLose"); }
void AudioManager::playCantClick() { Controller().PlaySoundEffect("soundCantClick"); }
void AudioManager::PlaySoundNutsIncrease() { Controller().PlaySoundEffect("soundNutsIncrease"); }

// Being const, this cannot refresh the stored reference as Controller() does, so it asks the
// shared instance directly when the reference is empty.
bool AudioManager::isSoundOn() const { return !(ac ? ac->isMute() : ZV::Audio::AudioController::Instance()->isMute()); }

void AudioManager::toggleAudio() { Controller().ToggleSound(); }

ZV::Audio::AudioController& AudioManager::Controller() {
  // The controller lives for the app's lifetime; after a scene reload it is found anew.
  if (!ac) ac = ZV::Audio::AudioController::Instance();
  return *ac;
}
