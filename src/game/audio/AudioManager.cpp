/*
 * Registers the game's sounds and music with the shared AudioController and plays them by key.
 * Awake does the registering, and the play methods then pass the same keys through Controller(),
 * which finds the controller again when the held reference is empty. Sound and music switches are
 * kept by that controller, not here.
 */
#include "game/audio/AudioManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>

// Each key must match the text used in the play methods below; the compiler does not check this.
void AudioManager::Awake() {
  ac = ZV::Audio::AudioController::Instance();
  ac->RegisterSoundEffect("soundButtonBlip", "Sounds/ButtonBlip");
  ac->RegisterSoundEffect("soundButtonLockedBlip", "Sounds/ButtonLockBlip");
  ac->RegisterSoundEffect("soundNumberBlip", "Sounds/NumberBlip");
  ac->RegisterSoundEffect("soundWon", "Sounds/WonGame");
  ac->RegisterSoundEffect("soundLose", "Sounds/LoseGame");
  ac->RegisterSoundEffect("soundCantClick", "Sounds/Bleep_CantClick");
  ac->RegisterSoundEffect("soundNutsIncrease", "Sounds/NutsIncrease");
  // Starts at 1 because step 0 uses the plain "soundNumberBlip". Step 2, for example, registers
  // "soundNumberBlip2" from "Sounds/NumberBlip_2".
  for (int step = 1; step < NUMBER_BLIP_STEPS; ++step)
    ac->RegisterSoundEffect(fmt::format("soundNumberBlip{}", step), fmt::format("Sounds/NumberBlip_{}", step));
  ac->RegisterSoundAmbient("musicMenu", "Sounds/MusicMenu");
  ac->RegisterSoundAmbient("musicPlay", "Sounds/MusicPlay");
}

void AudioManager::playButtonBlip() { Controller().PlaySoundEffect("soundButtonBlip"); }
void AudioManager::playButtonLockedBlip() { Controller().PlaySoundEffect("soundButtonLockedBlip"); }
void AudioManager::playNumberBlip() { Controller().PlaySoundEffect("soundNumberBlip"); }

// Steps outside the range are clamped: -1 plays the plain blip, and anything from
// NUMBER_BLIP_STEPS upwards plays the last one. The names must follow the pattern registered in
// Awake.
void AudioManager::playNumberBlip(int step) {
  // The names are made once: a tap allocates nothing.
  static const std::array<std::string, NUMBER_BLIP_STEPS> names = [] {
    std::array<std::string, NUMBER_BLIP_STEPS> all;
    all[0] = "soundNumberBlip";
    for (int k = 1; k < NUMBER_BLIP_STEPS; ++k) all[static_cast<std::size_t>(k)] = fmt::format("soundNumberBlip{}", k);
    return all;
  }();
  Controller().PlaySoundEffect(names[static_cast<std::size_t>(std::clamp(step, 0, NUMBER_BLIP_STEPS - 1))]);
}
void AudioManager::playWon() { Controller().PlaySoundEffect("soundWon"); }
void AudioManager::playLose() { Controller().PlaySoundEffect("soundLose"); }
void AudioManager::playCantClick() { Controller().PlaySoundEffect("soundCantClick"); }
void AudioManager::PlaySoundNutsIncrease() { Controller().PlaySoundEffect("soundNutsIncrease"); }

// A const method cannot call Controller(), which may assign ac, so it asks Instance() directly
// when ac is empty. isMusicOn does the same.
bool AudioManager::isSoundOn() const { return !(ac ? ac->isMute() : ZV::Audio::AudioController::Instance()->isMute()); }

void AudioManager::toggleAudio() { Controller().ToggleSound(); }

void AudioManager::playMusicMenu() { Controller().PlaySoundAmbient("musicMenu"); }
void AudioManager::playMusicPlay() { Controller().PlaySoundAmbient("musicPlay"); }
void AudioManager::pauseMusic(bool paused) { Controller().PauseSoundAmbient(paused); }
bool AudioManager::isMusicOn() const {
  return ac ? ac->isMusicOn() : ZV::Audio::AudioController::Instance()->isMusicOn();
}
void AudioManager::toggleMusic() { Controller().ToggleMusic(); }

ZV::Audio::AudioController& AudioManager::Controller() {
  // The controller lives for the app's lifetime; after a scene reload it is found anew.
  if (!ac) ac = ZV::Audio::AudioController::Instance();
  return *ac;
}
