/*
 * Checks the effects that reward a player: the new-best card, the spark bursts, the pulsing
 * hazelnut counter and the card for the finished game. Some tests reach them by playing levels,
 * while the reduced-motion test calls the effects directly. What is seen is judged by which
 * objects are active and by their position, turn, scale and colour after a given number of frames,
 * so the waits between the checks are part of each test.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/PanelChapterEnd.h"
#include "game/screens/PanelLevelStart.h"
#include "game/screens/RewardEffects.h"
#include "support/GameHarness.h"

namespace {

// Adds each active flag as 0 or 1; a spark that has almost faded still counts while its object is
// active.
int SparksShown() {
  int shown = 0;
  for (const Engine::Image* spark : RewardEffects::Instance()->sparks) shown += spark->gameObject()->activeSelf();
  return shown;
}

bool Shown(const Engine::RectTransform* card) { return card->gameObject()->activeSelf(); }

}  // namespace

TEST(RewardEffects, NewBestShowsOnceARunWhereItFirstBeatsABestOfAnEarlierRun) {
  ::Test::GameHarness game;
  RewardEffects* effects = RewardEffects::Instance();
  // A first run of slow taps sets the bests: two levels, 100 points a tap.
  game.StartChapter(0);
  game.PlayLevel(60);
  EXPECT_FALSE(Shown(effects->newBestCard)) << "nothing to beat yet";
  game.PressOk();
  game.PlayLevel(60);
  EXPECT_FALSE(Shown(effects->newBestCard));
  game.PressOk();
  game.FailLevel();
  // At 100 points a tap, 600 is six taps over the two levels. The rest of the test needs this
  // exact best to beat, so it stops here otherwise.
  ASSERT_EQ(ProgressManager::Instance()->chapterBestScores()[0], 600);

  // Quick taps beat the score in the first level of the next run, and only that level shows it.
  game.StartChapter(0);
  game.PlayLevel(15);
  EXPECT_TRUE(Shown(effects->newBestCard));
  EXPECT_TRUE(PanelLevelStart::Instance()->isShown()) << "the level panel does not wait for it";
  // The card has to be gone once its own time is up, with no spare frame allowed.
  game.Seconds(RewardEffects::NEW_BEST_SECONDS);
  EXPECT_FALSE(Shown(effects->newBestCard));
  // Levels 2 and 3 of the run also stay above the old best, yet the card must not come back.
  for (int level = 0; level < 2; ++level) {
    game.PressOk();
    game.PlayLevel(15);
    EXPECT_FALSE(Shown(effects->newBestCard)) << "level " << level + 2;
  }
}

TEST(RewardEffects, TheLastTapBurstsAndTheCounterPulsesAsTheHazelnutsLand) {
  ::Test::GameHarness game;
  RewardEffects* effects = RewardEffects::Instance();
  game.StartChapter(0);
  game.PlayLevel(15);
  EXPECT_EQ(SparksShown(), RewardEffects::BURST_SPARKS);
  game.Seconds(1);
  EXPECT_EQ(SparksShown(), 0) << "the burst is over within a second";

  // The hazelnuts land about two seconds after the tap, over half a second.
  bool pulsed = false;
  // The pulse is remembered over all the frames, because the scale may be back at 1 in whichever
  // single frame is looked at.
  for (int frame = 0; frame < 150; ++frame) {
    game.Frames(1);
    pulsed = pulsed || effects->counter->localScale().x != 1;
  }
  EXPECT_TRUE(pulsed);
  // An exact comparison: the counter must be set back to 1, not merely come near it.
  EXPECT_EQ(effects->counter->localScale().x, 1) << "and it settles";
}

TEST(RewardEffects, WithReducedMotionSparksFadeInPlaceAndTheCounterGlowsInsteadOfSwinging) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    ::Test::GameHarness game;
    RewardEffects* effects = RewardEffects::Instance();
    // Set before the burst starts, so that the sparks are launched in the chosen mode.
    effects->reducedMotion = reduced;
    effects->LastTap(GameController::Instance()->transform()->position());
    // Two frames bring the sparks out; their places now are what the later ones are compared with.
    game.Frames(2);
    std::vector<Engine::Vector3> early;
    for (const Engine::Image* spark : effects->sparks)
      if (spark->gameObject()->activeSelf()) early.push_back(spark->transform()->localPosition());
    ASSERT_EQ(early.size(), static_cast<std::size_t>(RewardEffects::BURST_SPARKS));
    game.Frames(10);
    // k steps through the early positions alongside the active sparks. This pairs them rightly
    // only while the same sparks stay active, so the ten frames between must be shorter than a
    // spark's life.
    std::size_t moved = 0, turned = 0, k = 0;
    float brightest = 0;
    for (const Engine::Image* spark : effects->sparks) {
      if (!spark->gameObject()->activeSelf()) continue;
      moved += spark->transform()->localPosition() != early[k++];
      turned += spark->transform()->localRotationZ() != 0;
      brightest = std::max(brightest, spark->color.a);
    }
    EXPECT_EQ(moved, reduced ? 0u : early.size());
    EXPECT_EQ(turned, reduced ? 0u : early.size());
    EXPECT_GT(brightest, 0.5f) << "seen either way";

    effects->HazelnutLanded();
    game.Frames(3);
    // Exactly one of the two signs appears in each mode: a changed scale with full motion, a glow
    // with reduced motion.
    EXPECT_EQ(effects->counter->localScale().x != 1, !reduced);
    EXPECT_EQ(effects->counterGlow->color.a > 0, reduced);
    game.Seconds(1);
    EXPECT_FALSE(effects->isShowing());
    EXPECT_EQ(effects->counterGlow->color.a, 0);
  }
}

TEST(RewardEffects, ACompletedChapterShowersSparksAndTheLastChapterSaysTheGameIsDone) {
  // The first and the last chapter, each in a fresh game: both shower sparks, but only the last
  // shows the card.
  for (const int chapter : {0, ProgressManager::CHAPTER_COUNT - 1}) {
    SCOPED_TRACE(chapter);
    ::Test::GameHarness game;
    // Opens the chapters up to this one, so that the last can be played without winning those
    // before it.
    ProgressManager::Instance()->lastUnlockedChapter(chapter);
    RewardEffects* effects = RewardEffects::Instance();
    game.PlayChapter(chapter);
    EXPECT_TRUE(PanelChapterEnd::Instance()->isShown()) << "at once, as before";
    const bool last = chapter == ProgressManager::CHAPTER_COUNT - 1;
    game.Frames(20);
    // The last chapter's shower must be the denser one: over 80 sparks at this moment against over
    // 40.
    EXPECT_GT(SparksShown(), last ? 80 : 40);
    EXPECT_EQ(Shown(effects->gameCompleteCard), last);
    game.Seconds(RewardEffects::GAME_COMPLETE_SECONDS);
    EXPECT_FALSE(effects->isShowing());
  }
}
