/*
 * Plays levels on the real board with simulated touches and checks cell states, scores, sounds and
 * saved progress. A level shows its numbers, turns their squares white after the chapter's
 * memorizing time, and then expects taps in ascending order; a wrong tap reveals the board and
 * fails the level two seconds later. Time advances in frames of a sixtieth of a second, and many
 * checks fall on the exact frame of a change, so a frame added before them would shift the result.
 * Sounds and log lines pile up until taken or cleared, which is why tests empty them just before
 * the step they examine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/Constants.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelChapterEnd.h"
#include "game/screens/PanelEarnedNuts.h"
#include "game/screens/PanelLevelStart.h"
#include "support/GameHarness.h"
#include "zv/events/EventManager.h"

using namespace Engine;
using State = NumberItem::State;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Counts GAME_FAILED events, so a test can check both the frame of the failure and that it is
// raised once.
class FailureListener : public Component {
 public:
  int failures = 0;
  void OnFailed() { ++failures; }
};

// Takes a snapshot of all cells, column by column; it does not follow later changes.
std::vector<State> States() {
  std::vector<State> states;
  for (auto& column : GameController::Instance()->numberGrid)
    for (const NumberItem* cell : column) states.push_back(cell->state);
  return states;
}

int CountIn(State state) {
  const auto states = States();
  return static_cast<int>(std::count(states.begin(), states.end(), state));
}

}  // namespace

TEST(LevelFlow, FirstLevelShowsOneTwoThreeOnDistinctCellsForTwoSeconds) {
  ::Test::GameHarness game;
  game.StartChapter(0);
  const GameController* controller = GameController::Instance();
  EXPECT_EQ(controller->selectedNumbers, (std::vector<int>{1, 2, 3}));
  std::set<const NumberItem*> cells;
  // A number that is not on the board would put a null in the set, and two numbers on one cell
  // would make it smaller. The two checks below rule out both.
  for (int n = 1; n <= 3; ++n) cells.insert(game.CellShowing(n));
  EXPECT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells.count(nullptr), 0u);
  EXPECT_EQ(CountIn(State::visibleNumber), 3);

  // 119 + 1 frames are 120 sixtieths, exactly two seconds.
  game.Frames(119);
  EXPECT_EQ(CountIn(State::visibleNumber), 3) << "still shown just before 2 s";
  game.Frames(1);
  EXPECT_EQ(CountIn(State::whiteRect), 3);
  EXPECT_EQ(CountIn(State::hidden), static_cast<int>(States().size()) - 3);
}

TEST(LevelFlow, TapsWhileShownOnlySoundLockedAndHiddenSquaresAreIgnored) {
  ::Test::GameHarness game;
  game.StartChapter(0);
  NumberItem* one = game.CellShowing(1);
  NumberItem* two = game.CellShowing(2);
  // Drops the sounds made so far, so that the next call returns only those of the tap.
  game.TakeSounds();
  game.Tap(two);
  EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{"Sounds/ButtonLockBlip"});
  EXPECT_EQ(two->state, State::visibleNumber);
  EXPECT_EQ(GameController::Instance()->selectedNumbers.size(), 3u);

  game.Seconds(2);
  // A correct tap hides the square, which sets up the second tap on the same cell below.
  game.Tap(one);
  game.TakeSounds();
  game.log().Clear();
  game.Tap(one);  // hidden now
  NumberItem* empty = nullptr;
  // Numbers on the board start at 1, so 0 marks an empty cell. Any of them will do; the loop keeps
  // the last.
  for (auto& column : GameController::Instance()->numberGrid)
    for (NumberItem* cell : column)
      if (cell->number == 0) empty = cell;
  game.Tap(empty);
  EXPECT_TRUE(game.TakeSounds().empty()) << "neither right nor wrong";
  EXPECT_TRUE(game.log().lines().empty());
  // Only the first, correct tap took a number off the list.
  EXPECT_EQ(GameController::Instance()->selectedNumbers, (std::vector<int>{2, 3}));
}

TEST(LevelFlow, FirstTapIsTimedFromWhiteningAndALevelScoresItsTaps) {
  ::Test::GameHarness game;
  game.StartChapter(0);
  // Thirty frames before each tap are 0.5 s, so a tap earns 500 / (4 * 0.5^2 + 1) = 250 points and
  // the level 750. The first duration is also 0.5 because the memorizing time is not counted.
  game.PlayLevel(30);
  const GameController* controller = GameController::Instance();
  EXPECT_EQ(controller->tapDurations, (std::vector<float>{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(controller->tappedNumbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(controller->chapterScore, 750);
  EXPECT_EQ(controller->currentLevel, 1);
  EXPECT_EQ(PanelEarnedNuts::Instance()->nutsInFlight(), 3) << "the level's hazelnuts are on their way";
  EXPECT_TRUE(PanelLevelStart::Instance()->isShown());
  EXPECT_EQ(controller->levelProgressSprites[0]->color, GameController::PROGRESS_DONE);
  EXPECT_EQ(controller->levelProgressSprites[1]->color, GameController::PROGRESS_DARK);
  EXPECT_EQ(game.TakeSounds(),
            (std::vector<std::string>{"Sounds/MusicMenu", "Sounds/MusicPlay", "Sounds/ButtonBlip", "Sounds/NumberBlip",
                                      "Sounds/NumberBlip_1", "Sounds/NumberBlip_2", "Sounds/WonGame"}))
      << "the menu's music, the play music, OK, three correct taps each a step higher, the won level";
  EXPECT_EQ(ProgressManager::Instance()->chapterBestLevels()[0], 1);
  EXPECT_EQ(ProgressManager::Instance()->chapterBestScores()[0], 750);
}

TEST(LevelFlow, OnlyTheFirstFingersTouchDownTaps) {
  ::Test::GameHarness game;
  game.StartChapter(0);
  game.Seconds(2);
  NumberItem* one = game.CellShowing(1);
  NumberItem* two = game.CellShowing(2);
  // Touches are given in screen coordinates, so the cells' world positions are converted first.
  const Camera* camera = Camera::main();
  const Vector2 onOne = camera->WorldToScreenPoint(one->transform()->position()).xy();
  const Vector2 onTwo = camera->WorldToScreenPoint(two->transform()->position()).xy();

  Input::Push(0, TouchAction::Down, onOne);
  game.Frames(1);
  Input::Push(0, TouchAction::Move, onTwo);  // slides over square 2
  Input::Push(1, TouchAction::Down, onTwo);  // a second finger on square 2
  game.Frames(2);
  Input::Push(0, TouchAction::Up, onTwo);
  game.Frames(2);
  // 2 would be the next correct number, so a tap caused by the slide, the second finger or the
  // release would show up in this list.
  EXPECT_EQ(GameController::Instance()->tappedNumbers, std::vector<int>{1});
  EXPECT_EQ(two->state, State::whiteRect);
}

TEST(LevelFlow, WrongTapRevealsTheBoardForTwoSecondsThenFails) {
  ::Test::GameHarness game;
  auto* listener = game.scene().CreateGameObject("Listener")->AddComponent<FailureListener>();
  ZV::Events::EventManager::StartListening(GameEvent::GAME_FAILED, {listener, &FailureListener::OnFailed});
  game.StartChapter(0);
  game.Seconds(2);
  NumberItem* one = game.CellShowing(1);
  NumberItem* two = game.CellShowing(2);
  NumberItem* three = game.CellShowing(3);
  // Tapping 1 correctly first leaves a tapped, a failed and a waiting square on the board, each
  // with its own end state.
  game.Tap(one);
  game.TakeSounds();
  // 2 was due, so 3 is the wrong tap.
  game.Tap(three);

  EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{"Sounds/LoseGame"});
  EXPECT_EQ(three->state, State::failedNumber);
  EXPECT_EQ(three->image->color, (Color{0.5f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(one->state, State::passiveTapped);
  EXPECT_EQ(one->image->color, (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(two->state, State::passiveWaiting);
  EXPECT_EQ(CountIn(State::hidden), 0) << "every cell is in an end-of-run state, so taps do nothing";
  // The two left out are the failed square 3 and the waiting square 2.
  EXPECT_EQ(CountIn(State::passiveTapped), static_cast<int>(States().size()) - 2)
      << "empty cells pass the second test and stay blank";
  // 2 would have been the right number before the mistake, yet the tap must no longer count.
  game.Tap(two);
  EXPECT_EQ(GameController::Instance()->tappedNumbers, std::vector<int>{1});

  // The wrong tap was handled three frames ago (its release, then the ignored tap's two frames).
  game.Seconds(2 - 4 * FRAME - 1e-6);
  EXPECT_EQ(listener->failures, 0);
  // The wait above is 116 frames, the tiny amount taken off keeping rounding from adding another.
  // With the three frames already passed that makes 119, so this one is the 120th and completes
  // the two seconds.
  game.Frames(1);
  EXPECT_EQ(listener->failures, 1);
  EXPECT_EQ(CountIn(State::hidden), static_cast<int>(States().size()));
  EXPECT_EQ(GameController::Instance()->chapterScore, 0) << "the taps of a failed level earn nothing";
  EXPECT_EQ(GameController::Instance()->currentLevel, 0);
}

TEST(LevelFlow, TwentiethLevelCompletesTheChapterAndANewRunStartsDark) {
  ::Test::GameHarness game;
  game.PlayChapter(0);
  const GameController* controller = GameController::Instance();
  // Level indexes run from 0 to 19, so 20 means that the last level is done.
  EXPECT_EQ(controller->currentLevel, 20);
  EXPECT_TRUE(PanelChapterEnd::Instance()->isShown());
  EXPECT_FALSE(PanelLevelStart::Instance()->isShown()) << "the last level leads to the chapter end, not the next level";
  // 400 points a tap correspond to 0.25 s: 500 / (4 * 0.25^2 + 1) = 400. Twenty levels of three
  // taps make 24000.
  EXPECT_EQ(controller->chapterScore, 20 * 3 * 400);
  // Some hazelnuts may still be flying to the counter and are not credited yet, so only the sum of
  // both is fixed at 60.
  EXPECT_EQ(ProgressManager::Instance()->hazelnuts() + PanelEarnedNuts::Instance()->nutsInFlight(), 60);
  EXPECT_EQ(ProgressManager::Instance()->lastUnlockedChapter(), 1);
  EXPECT_EQ(ProgressManager::Instance()->lastSelectedChapter(), 1);
  for (const Image* square : controller->levelProgressSprites) EXPECT_EQ(square->color, GameController::PROGRESS_DONE);

  // The squares and the score of the finished chapter must not carry over into the next run.
  GameController::Instance()->StartChapter(1);
  for (const Image* square : controller->levelProgressSprites) EXPECT_EQ(square->color, GameController::PROGRESS_DARK);
  EXPECT_EQ(controller->chapterScore, 0);
}

TEST(NumberChoice, DistinctAscendingAndRaisedByTheLevelIndex) {
  // The largest number of each level index 0 to 19: the count of numbers plus the increments, one
  // per step of 20 / (9 - count) levels.
  const char* largest[] = {
      "33344455566677788899",  // chapter 0: 3 numbers, a step of 3 levels
      "44445555666677778888",  // 1: 4 numbers, 4 levels
      "44445555666677778888",  // 2
      "55555666667777788888",  // 3: 5 numbers, 5 levels
      "55555666667777788888",  // 4
      "66666677777788888899",  // 5: 6 numbers, 6 levels
      "66666677777788888899",  // 6
      "77777777778888888888",  // 7: 7 numbers, 10 levels
      "77777777778888888888",  // 8
      "88888888888888888888",  // 9: 8 numbers, 20 levels
      "88888888888888888888",  // 10
      "99999999999999999999",  // 11: 9 numbers, no increment
  };
  ::Test::GameHarness game;
  GameController* controller = GameController::Instance();
  for (int chapter = 0; chapter < 12; ++chapter) {
    // StartLevel takes its chapter from the last selected one.
    ProgressManager::Instance()->lastSelectedChapter(chapter);
    const int count = ProgressManager::chapterNumberCountList[static_cast<std::size_t>(chapter)];
    for (int level = 0; level < 20; ++level) {
      // The numbers are drawn at random, so each level is drawn several times.
      for (int draw = 0; draw < 5; ++draw) {
        controller->currentLevel = level;
        controller->StartLevel();
        const std::vector<int>& numbers = controller->selectedNumbers;
        SCOPED_TRACE(testing::Message() << "chapter " << chapter << " level " << level);
        ASSERT_EQ(static_cast<int>(numbers.size()), count);
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
        // In a sorted list equal numbers stand side by side, so finding no equal neighbours proves
        // that all are distinct.
        EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
        EXPECT_GE(numbers.front(), 1);
        // Turns the table's digit into a number. For chapter 0, level index 6, the step is 20 / (9
        // - 3) = 3 levels, so there are 6 / 3 = 2 increments and the largest number is 3 + 2 = 5.
        EXPECT_EQ(numbers.back(), largest[chapter][level] - '0');
        EXPECT_LE(numbers.back(), 9);
        // Stops the routine this draw started, so that it does not run on beside those of later
        // draws.
        controller->StopAllCoroutines();
      }
    }
  }
}

TEST(LevelFlow, EachChapterShowsItsNumbersForItsOwnMemorizingTime) {
  // Frames of a sixtieth of a second from 2.0 s down to 0.25 s, chapter 0 to 11.
  const int frames[] = {120, 108, 96, 84, 72, 60, 48, 42, 30, 24, 18, 15};
  ::Test::GameHarness game;
  GameController* controller = GameController::Instance();
  for (int chapter = 0; chapter < 12; ++chapter) {
    SCOPED_TRACE(chapter);
    ProgressManager::Instance()->lastSelectedChapter(chapter);
    controller->currentLevel = 0;
    controller->StartLevel();
    // Read anew for each chapter, because later chapters show more numbers.
    const int count = static_cast<int>(controller->selectedNumbers.size());
    // Stops one frame short of the change. Chapter 5, with 60 frames, still shows its numbers
    // after 59 and turns white on the 60th, at one second.
    game.Frames(frames[chapter] - 1);
    EXPECT_EQ(CountIn(State::visibleNumber), count) << "still shown one frame before";
    game.Frames(1);
    EXPECT_EQ(CountIn(State::whiteRect), count);
  }
}
