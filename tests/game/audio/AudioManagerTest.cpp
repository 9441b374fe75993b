/*
 * Runs the game's audio front on a headless device, which records the clips that are started
 * instead of playing them. The tests check which names lead to which resources, how a blip's step
 * picks its clip, and that the stored sound setting silences everything. Start must come after any
 * setting a test stores, and time is moved by hand so that earlier sounds end.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/services/SettingsStore.h"
#include "game/audio/AudioManager.h"
#include "support/ScopedAppFolders.h"

namespace {

// The game's audio front over the generated sounds.
struct GameSounds {
  // The device is made current before Start adds the manager, so the sounds the tests trigger
  // reach it.
  GameSounds() { Engine::AudioDevice::SetCurrent(&device); }

  // Runs one frame after adding the component, so the manager has started before a test uses it.
  AudioManager* Start() {
    app.scene().CreateGameObject("AudioManager")->AddComponent<AudioManager>();
    app.RunFrame();
    return AudioManager::Instance();
  }

  ::Test::ScopedAppFolders folders;
  // The order of these members matters: app is built from backend and the config in folders, so
  // both must be declared before it.
  Engine::HeadlessAudioDevice device;
  Engine::HeadlessBackend backend;
  Engine::Application app{backend, folders.config()};
  Engine::LogCapture log;
};

TEST(AudioManager, RegistersTheEffectsThePitchedNumberBlipsAndTheMusicFromTheirResources) {
  GameSounds game;
  AudioManager* audio = game.Start();
  ASSERT_TRUE(audio->ac);
  std::map<std::string, std::string> registered;
  // A clip that failed to load is entered with an empty name, so a missing resource shows up as a
  // difference in the maps and not as a crash.
  for (const auto& [name, clip] : audio->ac->listEffect) registered[name] = clip ? clip->name() : "";
  std::map<std::string, std::string> expected{{"soundButtonBlip", "Sounds/ButtonBlip"},
                                              {"soundButtonLockedBlip", "Sounds/ButtonLockBlip"},
                                              {"soundNumberBlip", "Sounds/NumberBlip"},
                                              {"soundWon", "Sounds/WonGame"},
                                              {"soundLose", "Sounds/LoseGame"},
                                              {"soundCantClick", "Sounds/Bleep_CantClick"},
                                              {"soundNutsIncrease", "Sounds/NutsIncrease"}};
  // Step 0 is the plain blip registered above, so the numbered copies begin at 1 and end one below
  // NUMBER_BLIP_STEPS.
  for (int step = 1; step < AudioManager::NUMBER_BLIP_STEPS; ++step)
    expected["soundNumberBlip" + std::to_string(step)] = "Sounds/NumberBlip_" + std::to_string(step);
  EXPECT_EQ(registered, expected);
  std::map<std::string, std::string> ambient;
  for (const auto& [name, clip] : audio->ac->listAmbient) ambient[name] = clip ? clip->name() : "";
  EXPECT_EQ(ambient,
            (std::map<std::string, std::string>{{"musicMenu", "Sounds/MusicMenu"}, {"musicPlay", "Sounds/MusicPlay"}}));
  EXPECT_TRUE(game.log.lines().empty());

  audio->playButtonBlip();
  audio->playButtonLockedBlip();
  audio->playNumberBlip();
  audio->playWon();
  game.app.RunSeconds(2);  // every effect is shorter than that, so the channels are free again
  audio->playLose();
  audio->playCantClick();
  audio->PlaySoundNutsIncrease();
  EXPECT_EQ(
      game.device.StartedClips(),
      (std::vector<std::string>{"Sounds/ButtonBlip", "Sounds/ButtonLockBlip", "Sounds/NumberBlip", "Sounds/WonGame",
                                "Sounds/LoseGame", "Sounds/Bleep_CantClick", "Sounds/NutsIncrease"}));
}

TEST(AudioManager, EachStepOfTheNumberBlipPlaysItsCopyAndStepsBeyondTheLastStayOnIt) {
  GameSounds game;
  AudioManager* audio = game.Start();
  // Values on both sides of each limit: -1 and 0 give the plain blip, 1, 5 and 8 give their own
  // copies, and 9 and 40 stay on copy 8.
  for (const int step : {-1, 0, 1, 5, 8, 9, 40}) {
    audio->playNumberBlip(step);
    // Gives each blip time to end, so that a busy channel cannot affect the next one.
    game.app.RunSeconds(0.5);
  }
  EXPECT_EQ(
      game.device.StartedClips(),
      (std::vector<std::string>{"Sounds/NumberBlip", "Sounds/NumberBlip", "Sounds/NumberBlip_1", "Sounds/NumberBlip_5",
                                "Sounds/NumberBlip_8", "Sounds/NumberBlip_8", "Sounds/NumberBlip_8"}));
  EXPECT_TRUE(game.log.lines().empty());
}

TEST(AudioManager, WithSoundOffStoredNothingPlaysAndNothingIsLogged) {
  GameSounds game;
  // Stored before Start, so the manager comes up with sound already off.
  Engine::SettingsStore::Main().SetInt("soundOn", 0);
  AudioManager* audio = game.Start();
  EXPECT_FALSE(audio->isSoundOn());
  audio->playButtonBlip();
  EXPECT_TRUE(game.device.started().empty());
  EXPECT_TRUE(game.log.lines().empty());

  audio->toggleAudio();
  EXPECT_TRUE(audio->isSoundOn());
  audio->playButtonBlip();
  EXPECT_EQ(game.device.StartedClips(), std::vector<std::string>{"Sounds/ButtonBlip"});
  // The silent call left no entry, so index 0 is the blip played after the toggle. It also shows
  // that effects start at volume 0.6 and not at full volume.
  EXPECT_EQ(game.device.started()[0].volume, 0.6f);
}

}  // namespace
