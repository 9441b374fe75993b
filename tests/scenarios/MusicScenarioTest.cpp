/*
 * Plays whole games through the harness and checks the music by the sounds that were started, the
 * art and tint of the menu's music button, and the stored "musicOn" setting. Both helpers reach
 * the button through the menu singleton, so they need a running game. TakeSounds hands over what
 * was recorded since the last call, so each expected list covers just the steps after the previous
 * one, in the order they happened.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/audio/AudioSource.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelChapterEnd.h"
#include "support/GameHarness.h"
#include "zv/audio/AudioController.h"

namespace {

// An empty name stands for a missing image or sprite, so the comparison fails with a readable
// message instead of a crash.
std::string MusicButtonArt() {
  const auto* image = MenuController::Instance()->buttonMusic->GetComponent<Engine::Image>();
  return image && image->sprite ? image->sprite->name : "";
}

// Any tint other than white counts as dimmed, so the exact shade may change without touching these
// tests.
bool MusicButtonDimmed() {
  const auto* image = MenuController::Instance()->buttonMusic->GetComponent<Engine::Image>();
  return image->color != Engine::Color::White();
}

}  // namespace

TEST(Music, EachMoodHasItsLoopAndTheSwitchIsKeptOverARestart) {
  ::Test::GameHarness game;
  EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{"Sounds/MusicMenu"});
  game.StartChapter(0);
  EXPECT_EQ(game.TakeSounds(), (std::vector<std::string>{"Sounds/MusicPlay", "Sounds/ButtonBlip"}));
  game.FailLevel();
  game.TapNamed("PanelRetry/TappedCancel");
  game.TapNamed("PanelChapterEnd/TappedCancel");
  game.Seconds(1);
  EXPECT_EQ(game.TakeSounds(),
            (std::vector<std::string>{"Sounds/LoseGame", "Sounds/ButtonBlip", "Sounds/ButtonBlip", "Sounds/MusicMenu"}))
      << "the play music lasts to the end of the run";
  ASSERT_TRUE(MenuController::Instance()->isShown());

  game.TakeSounds();
  game.TapNamed("buttonMusic");
  EXPECT_EQ(MusicButtonArt(), "Images/button_music_off");
  EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{"Sounds/ButtonBlip"}) << "the music stops";
  // The fallback of -1 keeps a stored 0 apart from a setting that was never written.
  EXPECT_EQ(Engine::SettingsStore::Main().GetInt("musicOn", -1), 0);

  game.Restart();
  EXPECT_EQ(MusicButtonArt(), "Images/button_music_off");
  EXPECT_TRUE(game.TakeSounds().empty()) << "no music at the start";
  game.TapNamed("buttonMusic");
  EXPECT_EQ(MusicButtonArt(), "Images/button_music_on");
  // The tap that switches music back on starts the menu loop before its own blip, and the chapter
  // tap likewise starts the play loop before its blip.
  game.StartChapter(0);
  EXPECT_EQ(game.TakeSounds(), (std::vector<std::string>{"Sounds/MusicMenu", "Sounds/ButtonBlip", "Sounds/MusicPlay",
                                                         "Sounds/ButtonBlip"}));
}

TEST(Music, NothingPlaysWithSoundOffAndTheMusicSwitchWaitsForTheSound) {
  ::Test::GameHarness game;
  const auto musicPlays = [] { return ZV::Audio::AudioController::Instance()->audioSourceAmbient->isPlaying(); };
  ASSERT_TRUE(musicPlays());
  EXPECT_FALSE(MusicButtonDimmed());

  game.TapNamed("buttonSound");
  EXPECT_FALSE(musicPlays());
  EXPECT_TRUE(MusicButtonDimmed());
  game.TapNamed("buttonMusic");
  // Getting the fallback back proves that the refused tap wrote nothing, not even the current
  // value.
  EXPECT_EQ(Engine::SettingsStore::Main().GetInt("musicOn", -1), -1) << "refused: the setting is untouched";
  EXPECT_EQ(MusicButtonArt(), "Images/button_music_on");
  game.StartChapter(0);
  game.Seconds(1);
  EXPECT_FALSE(musicPlays());

  MenuController::Instance()->ShowMenu();
  // Drops the sounds made so far, so the last check sees this one tap alone.
  game.TakeSounds();
  game.TapNamed("buttonSound");
  EXPECT_TRUE(musicPlays());
  EXPECT_FALSE(MusicButtonDimmed());
  EXPECT_EQ(game.TakeSounds(), (std::vector<std::string>{"Sounds/MusicMenu", "Sounds/ButtonBlip"}));
}
