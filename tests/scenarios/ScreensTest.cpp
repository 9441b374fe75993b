/*
 * Plays the game's menu and panels from the outside: a test builds a GameHarness, sets progress
 * through the singletons, taps objects by name and then reads the texts, sprites and colours on
 * screen. The harness runs on simulated time, so Seconds and Frames decide how far loading,
 * animations and videos have come when a check runs. Panels are reached through Instance() of the
 * running game, so a harness has to exist before they are used. The scenarios go from the chapter
 * tiles through level results to the chapter end, retry and confirm panels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/ads/AdSimulation.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/ads/AdsController.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/ImageOnMemory.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/LevelInfoPointRow.h"
#include "game/screens/MenuController.h"
#include "game/screens/MenuLevelItem.h"
#include "game/screens/PanelChapterEnd.h"
#include "game/screens/PanelConfirm.h"
#include "game/screens/PanelLevelStart.h"
#include "game/screens/PanelRetry.h"
#include "support/GameHarness.h"

using namespace Engine;

namespace {

// The two setups differ in their mode alone. NoFill suits the scenarios that have nothing to do
// with ads, while the interstitial and the retry by video need Fill. The waits in those two are
// chosen to fit the 0.5 and 5.0 given here.
constexpr AdSimulation NO_VIDEOS{AdSimulation::Mode::NoFill, 0.5f, 5.0f};
constexpr AdSimulation VIDEOS{AdSimulation::Mode::Fill, 0.5f, 5.0f};

// Sprites are compared by pointer, so the checks rely on Load returning the same object whenever
// it is asked for the same path.
const Sprite* Art(const char* path) { return Resources::Load<Sprite>(path); }

// Plays the shown level with these gaps in frames (at 60 a second) before each tap.
void PlayWithGaps(::Test::GameHarness& game, const std::vector<int>& gaps) {
  // Holds the cells in the order they must be tapped. They are looked up before the memorize time
  // passes, and the tapping below works from these pointers alone.
  std::vector<NumberItem*> order;
  // A number that the level does not show gives null and is skipped, so the same loop serves
  // levels of up to nine numbers.
  for (int n = 1; n <= 9; ++n)
    if (NumberItem* cell = game.CellShowing(n)) order.push_back(cell);
  // Waits out the memorize time of the selected chapter, 2.00 s for chapter 0, so that the first
  // gap counts from its end.
  game.Seconds(ProgressManager::chapterMemorizeTimeList[static_cast<std::size_t>(
      ProgressManager::Instance()->lastSelectedChapter())]);
  // The gaps are indexed without a check, so the caller must give at least one for every number on
  // the board.
  for (std::size_t k = 0; k < order.size(); ++k) {
    // Waits one frame less before the first tap and two less before later ones, to make the
    // measured gaps come out exact. Gaps of 24, 36 and 60 wait 23, 34 and 58 frames, and the
    // result list then reads 400, 600 and 1000 ms.
    game.Frames(gaps[k] - (k == 0 ? 1 : 2));
    game.Tap(order[k]);
  }
}

// Flattens a row into number, time, points and a marker for the separator line, so that a whole
// row is checked in one comparison. An unused row equals four empty strings.
std::vector<std::string> Row(const LevelInfoPointRow* row) {
  return {row->textNumber->text, row->textTime->text, row->textPoint->text,
          row->imageLine->gameObject()->activeSelf() ? "line" : ""};
}

}  // namespace

TEST(ChapterMenu, TheContainerShapePicksTwoOrThreeRowsAndTileKShowsChapterK) {
  // A tall screen must give three rows and a wide one two.
  const struct {
    Vector2Int screen;
    int rows;
  } cases[] = {{{1080, 1920}, 3}, {{1920, 1080}, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    ::Test::GameHarness game(1, {c.screen, {}, 1.0 / 60}, NO_VIDEOS);
    const auto& items = MenuController::Instance()->menuLevelItems;
    ASSERT_EQ(items.size(), 12u);
    // With 3 rows there are 4 columns and tile 7 sits in Row_1_Col_3; with 2 rows there are 6
    // columns and it sits in Row_1_Col_1.
    const int columns = 12 / c.rows;
    for (int k = 0; k < 12; ++k) {
      EXPECT_EQ(items[static_cast<std::size_t>(k)]->itemChapter, k);
      EXPECT_EQ(items[static_cast<std::size_t>(k)]->transform()->parent()->gameObject()->name(),
                "Row_" + std::to_string(k / columns) + "_Col_" + std::to_string(k % columns));
    }
    // Rows count from 0, so the name with the row count itself would be one row too many.
    EXPECT_EQ(game.FindActive("Row_" + std::to_string(c.rows)), nullptr);
  }
}

TEST(ChapterMenu, TilesShowPlayableReadyAndLockedChaptersWithTheirBars) {
  ::Test::GameHarness game(1, {}, NO_VIDEOS);
  ProgressManager* progress = ProgressManager::Instance();
  // Chapters count from 0: 0 to 3 are playable, 4 is the next to unlock and 5 to 11 are locked.
  progress->lastUnlockedChapter(3);
  progress->chapterBestLevels()[0] = 20;
  progress->chapterBestLevels()[1] = 10;
  progress->chapterBestLevels()[2] = 1;
  progress->chapterBestScores()[1] = 6420;
  // Shows the menu again after the progress was changed, so that the tiles are checked against the
  // new values.
  MenuController::Instance()->ShowMenu();
  const auto& items = MenuController::Instance()->menuLevelItems;
  const Color grey{0.5f, 0.5f, 0.5f, 1};
  for (std::size_t k = 0; k < items.size(); ++k) {
    SCOPED_TRACE(k);
    const MenuLevelItem* tile = items[k];
    EXPECT_EQ(tile->panelActive->activeSelf(), k <= 3);
    EXPECT_EQ(tile->panelReadyForUnlock->activeSelf(), k == 4);
    EXPECT_EQ(tile->panelLocked->activeSelf(), k > 4);
    EXPECT_EQ(tile->imageBack->color, k <= 3 ? Color::White() : grey);
    EXPECT_EQ(tile->pa_imageChapter->sprite,
              ImageOnMemory::ChapterIcon(ImageOnMemory::IconType::dark, static_cast<int>(k)));
  }
  EXPECT_EQ(items[4]->pr_upgradeCost->text, "400");
  EXPECT_EQ(items[11]->pa_textTime->text, "0.25");
  EXPECT_EQ(items[1]->pa_textBestScore->text, "6420");
  // The bar is not the plain share of the 20 levels. 20 levels fill it and 10 give half, but a
  // single level gives 0.095 where 1/20 would be 0.05, and none leaves it empty.
  EXPECT_FLOAT_EQ(items[0]->pa_imageFront->fillAmount, 1);
  EXPECT_FLOAT_EQ(items[1]->pa_imageFront->fillAmount, 0.5f);
  EXPECT_FLOAT_EQ(items[2]->pa_imageFront->fillAmount, 0.095f);
  EXPECT_FLOAT_EQ(items[3]->pa_imageFront->fillAmount, 0);

  // Drops the sounds made so far, so that the next call returns just those of the tap on the
  // locked tile.
  game.TakeSounds();
  game.TapNamed("Row_1_Col_1");  // chapter 5: locked
  EXPECT_EQ(game.TakeSounds(), (std::vector<std::string>{"Sounds/ButtonLockBlip"}));
  // The refused tap must neither leave the menu nor unlock anything.
  EXPECT_TRUE(MenuController::Instance()->isShown());
  EXPECT_EQ(progress->lastUnlockedChapter(), 3);
}

TEST(ChapterMenu, EachTileShowsWhatItsChapterCostsAndHowLongItsNumbersStay) {
  // Both tables are indexed by chapter. The cost is checked on playable and locked tiles alike,
  // whether or not the tile's state displays it.
  const char* costs[] = {"0", "100", "200", "300", "400", "500", "1000", "1500", "2000", "3000", "4000", "5000"};
  const char* times[] = {"2.00", "1.80", "1.60", "1.40", "1.20", "1.00",
                         "0.80", "0.70", "0.50", "0.40", "0.30", "0.25"};
  ::Test::GameHarness game(1, {}, NO_VIDEOS);
  const auto& items = MenuController::Instance()->menuLevelItems;
  ASSERT_EQ(items.size(), 12u);
  for (std::size_t k = 0; k < items.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(items[k]->pr_upgradeCost->text, costs[k]);
    EXPECT_EQ(items[k]->pa_textTime->text, times[k]);
  }
}

TEST(ChapterMenu, ExtraButtonsToggleTheSoundPlayTheHelpVideoAndOpenTheRatingPanels) {
  ::Test::GameHarness game(1, {}, NO_VIDEOS);
  const Image* sound = MenuController::Instance()->buttonSound->GetComponent<Image>();
  EXPECT_EQ(sound->sprite, Art("Images/button_sound_on"));
  game.TapNamed("buttonSound");
  EXPECT_EQ(sound->sprite, Art("Images/button_sound_off"));
  game.TapNamed("buttonSound");
  EXPECT_EQ(sound->sprite, Art("Images/button_sound_on"));

  game.TapNamed("TappedHelp");
  EXPECT_TRUE(Engine::VideoPlayer::isPlaying()) << "the help video plays over the menu";
  EXPECT_TRUE(MenuController::Instance()->isShown());
  // Aims at the sound button on purpose: had the touch passed through the video, the sprite
  // checked below would have changed to the off state.
  game.TapNamed("buttonSound");  // any touch ends the video and reaches nothing under it
  game.Frames(2);
  EXPECT_FALSE(Engine::VideoPlayer::isPlaying());
  EXPECT_EQ(sound->sprite, Art("Images/button_sound_on"));

  // Checked before the tap as well, so that finding the button afterwards proves that the tap
  // opened the panel.
  EXPECT_EQ(game.FindActive("buttonLikeOK"), nullptr);
  game.TapNamed("TappedRateGame");
  game.Seconds(1);
  EXPECT_NE(game.FindActive("buttonLikeOK"), nullptr) << "the rate button opens the like panel";
  EXPECT_EQ(game.FindActive("buttonZVGames"), nullptr) << "hidden while there is no catalogue";
}

TEST(LevelResult, ListsTheTapsOfTheLevelJustPlayedWithTheirTotal) {
  ::Test::GameHarness game(1, {}, NO_VIDEOS);
  game.TapNamed("Row_0_Col_0");
  const PanelLevelStart* panel = PanelLevelStart::Instance();
  EXPECT_EQ(panel->textLevelName->text, "Level 1");
  // The same 2.00 s that the menu tile shows for chapter 0, here in milliseconds.
  EXPECT_EQ(panel->textLevelTime->text, "2000 ms");
  EXPECT_EQ(panel->textScore->text, "Score: 0");
  EXPECT_EQ(panel->imageLevel->sprite, ImageOnMemory::ChapterIcon(ImageOnMemory::IconType::light, 0));
  for (const LevelInfoPointRow* row : panel->rowPointElements) EXPECT_EQ(Row(row), (std::vector<std::string>(4)));

  game.TapNamed("UserTappedOK");
  // Level 1 shows three numbers, hence three gaps. Finishing it brings back the same panel, now
  // announcing level 2.
  PlayWithGaps(game, {24, 36, 60});  // 0.4, 0.6 and 1.0 s
  ASSERT_TRUE(panel->isShown());
  EXPECT_EQ(panel->textLevelName->text, "Level 2");
  // The sum of the three rows checked below: 304 + 204 + 100 = 608.
  EXPECT_EQ(panel->textScore->text, "Score: 608");
  const auto& rows = panel->rowPointElements;
  // Nine taps with the header, two separator lines and the total would take 13 rows. The check
  // also guards the indexing that follows.
  ASSERT_GE(rows.size(), 13u);
  EXPECT_EQ(Row(rows[0]), (std::vector<std::string>{"No.", "Time", "Points", ""}));
  EXPECT_EQ(Row(rows[1]), (std::vector<std::string>{"", "", "", "line"}));
  EXPECT_EQ(Row(rows[2]), (std::vector<std::string>{"1", "400 ms", "304", ""}));
  EXPECT_EQ(Row(rows[3]), (std::vector<std::string>{"2", "600 ms", "204", ""}));
  EXPECT_EQ(Row(rows[4]), (std::vector<std::string>{"3", "1000 ms", "100", ""}));
  EXPECT_EQ(Row(rows[5]), (std::vector<std::string>{"", "", "", "line"}));
  EXPECT_EQ(Row(rows[6]), (std::vector<std::string>{"", "Total", "608", ""}));
  // The row after the total stays blank, so nothing trails the list.
  EXPECT_EQ(Row(rows[7]), (std::vector<std::string>(4)));
}

TEST(LevelResult, TheListAndTheEndPanelSayWhichLevelsTheyCount) {
  ::Test::GameHarness game(1, {}, NO_VIDEOS);
  // Gives the player hazelnuts to pay for the retry further down.
  ProgressManager::Instance()->hazelnuts(100);
  game.TapNamed("Row_0_Col_0");
  const PanelLevelStart* start = PanelLevelStart::Instance();
  EXPECT_FALSE(start->textListCaption->gameObject()->activeSelf()) << "no list before the first level";

  game.TapNamed("UserTappedOK");
  PlayWithGaps(game, {24, 36, 60});
  EXPECT_EQ(start->textLevelName->text, "Level 2");
  EXPECT_TRUE(start->textListCaption->gameObject()->activeSelf());
  EXPECT_EQ(start->textListCaption->text, "Level 1 results") << "the list is of the level just played";

  game.TapNamed("UserTappedOK");
  game.FailLevel();
  // Paying repeats the failed level: the heading stays at level 2, and the list now shows the
  // failed attempt instead of level 1.
  game.TapNamed("buttonRetryWithNuts");
  EXPECT_EQ(start->textLevelName->text, "Level 2");
  EXPECT_EQ(start->textListCaption->text, "Level 2 results") << "a retried level lists its own taps";

  game.TapNamed("UserTappedOK");
  game.FailLevel();
  // The path names the panel too, because PanelChapterEnd has a TappedCancel of its own.
  game.TapNamed("PanelRetry/TappedCancel");
  const PanelChapterEnd* end = PanelChapterEnd::Instance();
  ASSERT_TRUE(end->isShown());
  // Level 2 was failed twice and never finished, so the run counts as one completed level.
  EXPECT_EQ(end->textLevel->text, "Level 1");
  EXPECT_EQ(end->textLevelCaption->text, "1 of 20 levels completed");
}

TEST(ChapterEndPanel, CancelledRetryShowsTheLostRunAndTheRightButtonPlaysItAgain) {
  ::Test::GameHarness game(1, {}, NO_VIDEOS);
  ProgressManager::Instance()->hazelnuts(25);
  game.TapNamed("Row_0_Col_0");
  game.TapNamed("UserTappedOK");
  game.FailLevel();
  game.TapNamed("PanelRetry/TappedCancel");
  const PanelChapterEnd* panel = PanelChapterEnd::Instance();
  ASSERT_TRUE(panel->isShown());
  EXPECT_EQ(panel->textTitle->text, "Game over");
  // A run lost in its first level has no completed level to name, so the text is empty instead of
  // reading level 0.
  EXPECT_EQ(panel->textLevel->text, "") << "no level completed";
  EXPECT_EQ(panel->textLevelCaption->text, "0 of 20 levels completed");
  EXPECT_EQ(panel->textScore->text, "Score: 0");
  // The right button carries icon_R where it plays the same chapter again and icon_forward where
  // it goes on to the next.
  EXPECT_EQ(panel->buttonRight->GetComponent<Image>()->sprite, Art("Images/icon_R"));
  EXPECT_FALSE(panel->textGameComplete->gameObject()->activeSelf());

  game.TapNamed("buttonRight");
  EXPECT_FALSE(panel->isShown());
  EXPECT_TRUE(PanelLevelStart::Instance()->isShown());
  EXPECT_EQ(PanelLevelStart::Instance()->textLevelName->text, "Level 1");
  EXPECT_EQ(ProgressManager::Instance()->lastSelectedChapter(), 0);
}

TEST(ChapterEndPanel, NextAfterWinningAnOlderChapterStartsTheOneAfterIt) {
  ::Test::GameHarness game(1, {}, NO_VIDEOS);
  // Chapter 1 is well below the newest one, so this win unlocks nothing and the step to chapter 2
  // has to come from the button.
  ProgressManager::Instance()->lastUnlockedChapter(5);
  game.PlayChapter(1);
  const PanelChapterEnd* panel = PanelChapterEnd::Instance();
  ASSERT_TRUE(panel->isShown());
  EXPECT_EQ(panel->textTitle->text, "Chapter complete!");
  EXPECT_EQ(panel->textLevel->text, "Level 20");
  EXPECT_EQ(panel->buttonRight->GetComponent<Image>()->sprite, Art("Images/icon_forward"));
  game.TapNamed("buttonRight");
  EXPECT_EQ(ProgressManager::Instance()->lastSelectedChapter(), 2);
  EXPECT_TRUE(PanelLevelStart::Instance()->isShown());
  EXPECT_EQ(PanelLevelStart::Instance()->imageLevel->sprite,
            ImageOnMemory::ChapterIcon(ImageOnMemory::IconType::light, 2));
}

TEST(ChapterEndPanel, WinningTheLastChapterSaysTheGameIsCompleteAndOffersItAgain) {
  {
    ::Test::GameHarness game(1, {}, NO_VIDEOS);
    ProgressManager::Instance()->lastUnlockedChapter(11);
    game.PlayChapter(11);
    const PanelChapterEnd* panel = PanelChapterEnd::Instance();
    ASSERT_TRUE(panel->isShown());
    EXPECT_EQ(panel->textTitle->text, "Chapter complete!");
    ASSERT_TRUE(panel->textGameComplete->gameObject()->activeSelf());
    EXPECT_EQ(panel->textGameComplete->text, "You have completed every chapter. Well done!");
    EXPECT_EQ(panel->buttonRight->GetComponent<Image>()->sprite, Art("Images/icon_R"));
    EXPECT_EQ(panel->imageMascot->sprite, Art("Images/mascot_cheer"));
    game.TapNamed("buttonRight");
    EXPECT_EQ(ProgressManager::Instance()->lastSelectedChapter(), 11);
    // There is no chapter 12, so both the unlocked and the selected chapter must stay at 11.
    EXPECT_EQ(ProgressManager::Instance()->lastUnlockedChapter(), 11);
    EXPECT_TRUE(PanelLevelStart::Instance()->isShown());
  }

  // Winning chapter 10 as the newest chapter moves the selection to 11, but the game goes on.
  ::Test::GameHarness next(2, {}, NO_VIDEOS);
  ProgressManager::Instance()->lastUnlockedChapter(10);
  next.PlayChapter(10);
  // The selected chapter is 11 in both games, so the panel cannot decide from the selection alone
  // whether the last chapter was won.
  EXPECT_FALSE(PanelChapterEnd::Instance()->textGameComplete->gameObject()->activeSelf());
  EXPECT_EQ(PanelChapterEnd::Instance()->buttonRight->GetComponent<Image>()->sprite, Art("Images/icon_forward"));
}

TEST(ChapterEndPanel, LeavingItAsksForAnInterstitialByTheUnlockedChapter) {
  // Unlocked chapters 1 and 2 both leave the counter at 2, yet just the latter shows an ad: the
  // result depends on the chapter as well as on the counter.
  const struct {
    int unlocked;
    int counterAfter;
    bool shown;
  } cases[] = {{0, 1, false}, {1, 2, false}, {2, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unlocked);
    ::Test::GameHarness game(1, {}, VIDEOS);
    game.Seconds(1.5);  // the interstitial loads
    ProgressManager::Instance()->lastUnlockedChapter(c.unlocked);
    // Sets the level and opens the panel directly, which gives the state of a lost run without
    // playing one.
    GameController::Instance()->currentLevel = 3;
    PanelChapterEnd::Instance()->Show();
    // A run lost at level 3: Tolvi smiles rather than cheers.
    EXPECT_EQ(PanelChapterEnd::Instance()->imageMascot->sprite, Art("Images/mascot"));
    game.TapNamed("PanelChapterEnd/TappedCancel");
    EXPECT_EQ(AdsController::Instance()->counterInterstitial, c.counterAfter);
    // Longer than the 0.5 of VIDEOS and far shorter than its 5.0, so an interstitial that was
    // asked for is on screen at this moment.
    game.Seconds(0.6);
    EXPECT_EQ(game.scene().FindObjectOfType<SimulatedAdNetwork>()->isShowing(), c.shown);
  }
}

TEST(RetryPanel, RetriesByVideoKeepThePriceAndANewRunResetsIt) {
  ::Test::GameHarness game(1, {}, VIDEOS);
  game.Seconds(1.5);
  auto* retry = game.scene().FindObjectOfType<PanelRetry>();
  game.TapNamed("Row_0_Col_0");
  // Two rounds are needed to see that a retry paid with a video does not raise the price: it is 25
  // after both.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    game.TapNamed("UserTappedOK");
    game.FailLevel();
    ASSERT_TRUE(retry->isShown());
    EXPECT_EQ(retry->textAdInfo->text, "Watch video");
    // Dimmed before the first video's prize has landed, bright with it.
    EXPECT_EQ(retry->buttonRetryWithNuts->GetComponent<Image>()->color,
              (round == 0 ? Color{0.5f, 0.5f, 0.5f, 1} : Color::White()));
    game.TapNamed("buttonRetryWithAds");
    EXPECT_TRUE(retry->isShown()) << "open while the video plays";
    // Adds the two times of VIDEOS and a margin of 0.2 s, 5.7 s in all, after which the panel must
    // have closed and the level start panel taken over.
    game.Seconds(0.5 + 5 + 0.2);
    EXPECT_FALSE(retry->isShown());
    EXPECT_TRUE(PanelLevelStart::Instance()->isShown());
    EXPECT_EQ(retry->retryPrice(), 25);
    game.Seconds(5);  // the menu's prize lands
  }
  // Sets a count of earlier retries by hand. Leaving the run and opening the chapter from the menu
  // must bring the price back to 25.
  retry->retryCount = 3;
  game.TapNamed("PanelLevelStart/UserTappedCancel");
  game.TapNamed("Row_0_Col_0");
  EXPECT_EQ(retry->retryPrice(), 25);
}

TEST(ConfirmPanel, EachAnswerRunsOnlyItsOwnCallbackAndBothAreForgotten) {
  ::Test::GameHarness game(1, {}, NO_VIDEOS);
  // Both answers run in the same game, so the second round also shows that the panel can be used
  // again after it was answered.
  for (const char* answer : {"PanelConfirm/UserTappedOK", "PanelConfirm/UserTappedCancel"}) {
    SCOPED_TRACE(answer);
    std::vector<std::string> ran;
    PanelConfirm* panel = PanelConfirm::Instance();
    // The callbacks hold a reference to `ran`, which lives for one round, so the panel must not
    // keep them once it has been answered.
    panel->Show("Title", "Detail", {panel, [&] { ran.push_back("ok"); }}, {panel, [&] { ran.push_back("cancel"); }});
    EXPECT_EQ(PanelConfirm::Instance()->textTitle->text, "Title");
    game.TapNamed(answer);
    // Comparing the whole list also catches the other callback running, or the right one running
    // twice.
    EXPECT_EQ(ran, (std::vector<std::string>{std::string(answer).ends_with("OK") ? "ok" : "cancel"}));
    EXPECT_FALSE(PanelConfirm::Instance()->cbOK);
    EXPECT_FALSE(PanelConfirm::Instance()->cbCancel);
    EXPECT_FALSE(PanelConfirm::Instance()->isShown());
  }
}
