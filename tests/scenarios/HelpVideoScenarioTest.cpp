#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/video/VideoPlayer.h"
#include "game/gameplay/GameController.h"
#include "game/screens/HelpVideo.h"
#include "support/GameHarness.h"

// The help video over the real game: the game takes touches again once it is over, whether the
// player ended it or it could not be played.
TEST(HelpVideoScenario, AfterATouchEndsTheVideoOrItsFileCannotBePlayedTheGamePlaysOn) {
  ::Test::GameHarness game;
  game.Frames(2);
  int ended = 0;
  const Engine::GameObject* watcher = game.scene().CreateGameObject("Watcher");
  HelpVideo::Play(watcher, [&ended] { ++ended; });
  game.Seconds(2);
  ASSERT_TRUE(Engine::VideoPlayer::isPlaying());
  EXPECT_GT(Engine::VideoPlayer::time(), 1.9);
  Engine::Input::Push(0, Engine::TouchAction::Down, {540, 960});
  Engine::Input::Push(0, Engine::TouchAction::Up, {540, 960});
  game.Frames(2);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(Engine::VideoPlayer::isPlaying());

  // A help video that is not there: one line, and the game is as it was.
  const std::filesystem::path assets = Engine::Resources::root();
  game.log().Clear();
  Engine::VideoPlayer::Play(assets / "ChimpTolvi_missing.mp4", watcher, [&ended] { ++ended; });
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(game.log().Texts(),
            std::vector<std::string>{"Video: cannot play " + (assets / "ChimpTolvi_missing.mp4").string() +
                                     ": there is no such file"});

  game.StartChapter(0);
  game.PlayLevel();
  game.Frames(5);
  EXPECT_EQ(GameController::Instance()->currentLevel, 1) << "the board took every tap";
}
