/*
 * Plays chapters to their end, or leaves them early, and checks what that does to the unlocked and
 * selected chapter and to the best level and score. Values are read in memory from ProgressManager
 * and, where saving matters, from disk through Stored. The number given to PlayLevel sets the
 * frames spent on each tap and thereby the points, which lets a test produce an equal or a better
 * score on purpose.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "game/Constants.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelChapterEnd.h"
#include "game/screens/PanelLevelStart.h"
#include "support/GameHarness.h"
#include "zv/events/EventManager.h"
#include "zv/gameprogress/GameProgress.h"
#include "zv/gameprogress/ProgressFile.h"

using namespace Engine;

namespace {

// What the file on disk holds once the saves on their way are written, as the next start reads it.
ZV::Progress::ProgressRecord Stored() {
  ZV::Progress::GameProgress* store = ZV::Progress::GameProgress::Instance();
  // Without the flush the read could overtake a save still on its way and return an older record.
  store->file()->Flush();
  return ZV::Progress::ProgressFile::Read(store->path()).record;
}

// A Component so that it can sit on a scene object and be bound as the target of an event
// listener.
class EventCounter : public Component {
 public:
  int count = 0;
  void Count() { ++count; }
};

}  // namespace

TEST(ChapterEnd, CompletingTheNewestChapterUnlocksTheNextAndSavesBeforeTheEndPanel) {
  ::Test::GameHarness game;
  ProgressManager::Instance()->lastUnlockedChapter(2);
  game.PlayChapter(2);
  EXPECT_TRUE(PanelChapterEnd::Instance()->isShown());
  EXPECT_EQ(ProgressManager::Instance()->lastUnlockedChapter(), 3);
  EXPECT_EQ(ProgressManager::Instance()->lastSelectedChapter(), 3);
  // Nothing has been tapped on the end panel yet, so the stored values come from completing the
  // chapter, not from closing the panel.
  const ZV::Progress::ProgressRecord stored = Stored();
  EXPECT_EQ(*stored.intValues.Find("lastUnlockedChapter"), 3);
  EXPECT_EQ(*stored.intValues.Find("lastSelectedChapter"), 3);
}

TEST(ChapterEnd, CompletingAnOlderChapterChangesNeitherIndex) {
  ::Test::GameHarness game;
  ProgressManager::Instance()->lastUnlockedChapter(5);
  game.PlayChapter(1);
  EXPECT_EQ(ProgressManager::Instance()->lastUnlockedChapter(), 5);
  EXPECT_EQ(ProgressManager::Instance()->lastSelectedChapter(), 1);
  EXPECT_EQ(ProgressManager::Instance()->chapterBestLevels()[1], 20);
  // 20 levels of four taps at 400 points each make 32000.
  EXPECT_EQ(ProgressManager::Instance()->chapterBestScores()[1], 20 * 4 * 400);
}

TEST(ChapterEnd, TheLastChapterKeepsBothIndexesOnItAndEndsAsWon) {
  ::Test::GameHarness game;
  // Chapters count from 0 and 11 is the last, so there is no chapter 12 to move either index to.
  ProgressManager::Instance()->lastUnlockedChapter(11);
  game.PlayChapter(11);
  EXPECT_EQ(ProgressManager::Instance()->lastUnlockedChapter(), 11);
  EXPECT_EQ(ProgressManager::Instance()->lastSelectedChapter(), 11);
  EXPECT_TRUE(PanelChapterEnd::Instance()->isShown());
  EXPECT_EQ(GameController::Instance()->currentLevel, 20);
}

TEST(ChapterEnd, AnEqualScoreLeavesTheBestAsItWasButTheProgressIsStillSaved) {
  ::Test::GameHarness game;
  ProgressManager* progress = ProgressManager::Instance();
  // The planted best pairs the score this run will reach with a higher level. The run wins only
  // one level, so a best level of 1 afterwards would show that an equal score had overwritten it.
  progress->chapterBestScores()[0] = 1200;
  progress->chapterBestLevels()[0] = 5;
  progress->hazelnuts(42);  // changed in memory only
  game.StartChapter(0);
  game.PlayLevel(15);  // three taps of 0.25 s: 1200 points
  EXPECT_EQ(GameController::Instance()->chapterScore, 1200);
  EXPECT_EQ(progress->chapterBestScores()[0], 1200);
  EXPECT_EQ(progress->chapterBestLevels()[0], 5);
  EXPECT_EQ(*Stored().intValues.Find("hazelnuts"), 42) << "the best-value update saves whether or not anything changed";
}

TEST(ChapterEnd, ALaterRunToTheSameBestLevelWithMorePointsRaisesTheBestScore) {
  ::Test::GameHarness game;
  ProgressManager* progress = ProgressManager::Instance();
  game.StartChapter(0);
  game.PlayLevel(30);  // three taps of 0.5 s: 750 points
  // Leaves the level panel that follows the won level, so that the next StartChapter begins a new
  // run.
  PanelLevelStart::Instance()->UserTappedCancel();
  EXPECT_EQ(progress->chapterBestLevels()[0], 1);
  EXPECT_EQ(progress->chapterBestScores()[0], 750);

  game.StartChapter(0);
  game.PlayLevel(15);  // 0.25 s each: 1200 points, and still one level
  EXPECT_EQ(progress->chapterBestLevels()[0], 1);
  // The level ties at 1 and the higher score still replaces 750. A value of 1950 would mean that
  // the second run had gone on from the first one's points.
  EXPECT_EQ(progress->chapterBestScores()[0], 1200);
  const ZV::Progress::ProgressRecord stored = Stored();
  const auto* scores = stored.objectValues.Find("chapterBestScores");
  ASSERT_NE(scores, nullptr);
  EXPECT_EQ(std::get<ZV::Progress::ProgressRecord::FloatArray>(*scores)->at(0), 1200) << "and saved";
}

TEST(ChapterEnd, CancelOnTheLevelPanelOpensTheMenuAndPublishesNothing) {
  ::Test::GameHarness game;
  auto* counter = game.scene().CreateGameObject("Counter")->AddComponent<EventCounter>();
  // Listening starts before the chapter does, so a failure published at any point of the run would
  // be counted.
  ZV::Events::EventManager::StartListening(GameEvent::GAME_FAILED, {counter, &EventCounter::Count});
  game.StartChapter(0);
  game.PlayLevel(15);
  PanelLevelStart::Instance()->UserTappedCancel();
  EXPECT_TRUE(MenuController::Instance()->isShown());
  EXPECT_EQ(counter->count, 0);
  for (const auto& column : GameController::Instance()->numberGrid)
    for (const NumberItem* cell : column) EXPECT_EQ(cell->state, NumberItem::State::hidden);
}
