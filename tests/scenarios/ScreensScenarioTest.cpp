/*
 * Walks through the game's screens by tapping named buttons and checks which panel is up, what it
 * says and how many hazelnuts the player has, in memory and on disk. SetBalance prepares a purse
 * and returns to the menu, StoredHazelnuts reads the saved file, and ScreenLog notes panel and
 * balance events in order. Hazelnuts won travel as flying images before they count, so balances
 * are checked after a wait. Each test builds its own game with a seed and with or without videos
 * to show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ads/AdSimulation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Constants.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/MenuLevelItem.h"
#include "game/screens/PanelChapterEnd.h"
#include "game/screens/PanelConfirm.h"
#include "game/screens/PanelEarnedNuts.h"
#include "game/screens/PanelLevelStart.h"
#include "game/screens/PanelNeedNuts.h"
#include "game/screens/PanelRetry.h"
#include "support/GameHarness.h"
#include "zv/events/EventManager.h"
#include "zv/gameprogress/GameProgress.h"
#include "zv/gameprogress/ProgressFile.h"

using namespace Engine;

namespace {

// Both answer half a second after a request and differ only in whether there is a video, which
// would run for five seconds.
constexpr AdSimulation NO_VIDEOS{AdSimulation::Mode::NoFill, 0.5f, 5.0f};
constexpr AdSimulation VIDEOS{AdSimulation::Mode::Fill, 0.5f, 5.0f};

// Records what the screens tell the bus: panels shown and hidden, balances.
class ScreenLog : public Component {
 public:
  // One list for all three events, so that their order relative to each other can be tested.
  std::vector<std::string> lines;

  void Shown(const std::string& name) { lines.push_back(name + " shown"); }
  void Hidden(const std::string& name) { lines.push_back(name + " hidden"); }
  void Balance(int value) { lines.push_back("balance " + std::to_string(value)); }

 protected:
  // Only events sent after the component was added are recorded; the menu shown at the start is
  // therefore absent from the lists.
  void Awake() override {
    ZV::Events::EventManager::StartListening(GameEvent::PANEL_SHOWN, {this, &ScreenLog::Shown});
    ZV::Events::EventManager::StartListening(GameEvent::PANEL_HIDDEN, {this, &ScreenLog::Hidden});
    ZV::Events::EventManager::StartListening(GameEvent::HAZELNUTS_CHANGED, {this, &ScreenLog::Balance});
  }
};

ScreenLog* Listen(::Test::GameHarness& game) {
  return game.scene().CreateGameObject("ScreenLog")->AddComponent<ScreenLog>();
}

// What the file on disk holds once the saves on their way are written.
int StoredHazelnuts() {
  // Saves are written in the background, so without the flush the read could still find the
  // balance before the last one.
  ZV::Progress::GameProgress* store = ZV::Progress::GameProgress::Instance();
  store->file()->Flush();
  const auto record = ZV::Progress::ProgressFile::Read(store->path()).record;
  const auto* value = record.intValues.Find("hazelnuts");
  // No real balance is -1, so a missing entry cannot pass for an empty purse.
  return value ? *value : -1;
}

// Sets the purse, saves it and shows the menu again, so the next tap on a chapter tile starts from
// the menu with this balance.
void SetBalance(int hazelnuts) {
  ProgressManager::Instance()->hazelnuts(hazelnuts);
  ProgressManager::Instance()->Save();
  MenuController::Instance()->ShowMenu();
}

}  // namespace

TEST(Screens, ANewPlayersFirstChapterWonBringsSixtyHazelnutsAndOpensChapterOne) {
  ::Test::GameHarness game(1, {}, NO_VIDEOS);
  EXPECT_TRUE(MenuController::Instance()->isShown());
  game.TapNamed("Row_0_Col_0");
  EXPECT_FALSE(MenuController::Instance()->isShown());
  // Every level goes through its start panel; the ASSERT stops the test at the first level whose
  // panel is missing, since later taps would then miss too.
  for (int level = 0; level < ProgressManager::LEVELS_IN_CHAPTER; ++level) {
    ASSERT_TRUE(PanelLevelStart::Instance()->isShown()) << level;
    game.TapNamed("PanelLevelStart/UserTappedOK");
    game.PlayLevel(15);
  }
  ASSERT_TRUE(PanelChapterEnd::Instance()->isShown());
  EXPECT_EQ(PanelChapterEnd::Instance()->textTitle->text, "Chapter complete!");
  game.Seconds(3);
  EXPECT_EQ(ProgressManager::Instance()->hazelnuts(), 60);
  EXPECT_EQ(StoredHazelnuts(), 60);
  EXPECT_EQ(MenuController::Instance()->textHazelnuts->text, "60");

  game.TapNamed("PanelChapterEnd/TappedCancel");
  ASSERT_TRUE(MenuController::Instance()->isShown());
  // Winning chapter 0 opens chapter 1 without a payment, and chapter 2 moves up to be the one that
  // can be bought.
  const MenuLevelItem* tile = MenuController::Instance()->menuLevelItems[1];
  EXPECT_TRUE(tile->panelActive->activeSelf());
  EXPECT_TRUE(MenuController::Instance()->menuLevelItems[2]->panelReadyForUnlock->activeSelf());
  game.TapNamed("Row_0_Col_1");
  EXPECT_TRUE(PanelLevelStart::Instance()->isShown());
  EXPECT_EQ(ProgressManager::Instance()->lastSelectedChapter(), 1);
}

TEST(Screens, AFailureWithThirtyHazelnutsSellsARetryForTwentyFiveThenFifty) {
  ::Test::GameHarness game(2, {}, NO_VIDEOS);
  // Enough for the first retry at 25 but not for the second at 50: 30 - 25 leaves 5.
  SetBalance(30);
  game.TapNamed("Row_0_Col_0");
  game.TapNamed("UserTappedOK");
  game.FailLevel();
  auto* retry = game.scene().FindObjectOfType<PanelRetry>();
  ASSERT_TRUE(retry->isShown());
  EXPECT_EQ(retry->textRetryPrice->text, "25");
  EXPECT_EQ(retry->buttonRetryWithNuts->GetComponent<Image>()->color, Color::White());
  EXPECT_EQ(retry->buttonRetryWithAds->GetComponent<Image>()->color, (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(retry->textAdInfo->text, "No video");
  EXPECT_FLOAT_EQ(retry->textAdInfo->color.a, 0.5f);

  game.TapNamed("buttonRetryWithAds");  // dimmed: refuses
  EXPECT_TRUE(retry->isShown());
  game.TakeSounds();
  game.TapNamed("buttonRetryWithNuts");
  EXPECT_EQ(ProgressManager::Instance()->hazelnuts(), 5);
  EXPECT_EQ(StoredHazelnuts(), 5);
  // The price shown is already that of the next retry in the same run.
  EXPECT_EQ(retry->retryPrice(), 50);
  EXPECT_FALSE(retry->isShown());
  EXPECT_TRUE(PanelLevelStart::Instance()->isShown());

  // A second failure in the run with 5 hazelnuts and no video: straight to the menu.
  game.TapNamed("UserTappedOK");
  // Neither way of paying is open now, so no question is asked.
  game.FailLevel();
  EXPECT_FALSE(retry->isShown());
  EXPECT_FALSE(PanelChapterEnd::Instance()->isShown());
  EXPECT_TRUE(MenuController::Instance()->isShown());
}

TEST(Screens, AFailureWithNothingToPayGoesStraightToTheMenu) {
  ::Test::GameHarness game(3, {}, NO_VIDEOS);
  ScreenLog* log = Listen(game);
  game.TapNamed("Row_0_Col_0");
  game.TapNamed("UserTappedOK");
  game.FailLevel();
  // The level panel comes up before the menu goes, and no retry panel appears between the failure
  // and the menu.
  EXPECT_EQ(log->lines, (std::vector<std::string>{"PanelLevelStart shown", "MenuController hidden",
                                                  "PanelLevelStart hidden", "MenuController shown"}));
}

TEST(Screens, UnlockingAChapterAsksForMissingHazelnutsOrConfirmsThePurchase) {
  ::Test::GameHarness game(4, {}, NO_VIDEOS);
  SetBalance(60);
  // Chapter 2 cannot be bought while chapter 1 is still closed, whatever the balance.
  game.TapNamed("Row_0_Col_2");  // locked: refuses
  EXPECT_TRUE(MenuController::Instance()->isShown());
  game.TapNamed("Row_0_Col_1");
  ASSERT_TRUE(PanelNeedNuts::Instance()->isShown());
  EXPECT_FALSE(MenuController::Instance()->isShown());
  // Chapter 1 costs 100, so a purse of 60 is 40 short.
  EXPECT_EQ(PanelNeedNuts::Instance()->textTitle->text, "You need 40 more hazelnuts!");
  EXPECT_EQ(PanelNeedNuts::Instance()->textDetail->text, "No videos available right now. Please try again later.");
  game.TapNamed("buttonWatchAds");  // no video: refuses
  EXPECT_TRUE(PanelNeedNuts::Instance()->isShown());
  game.TapNamed("PanelNeedNuts/TappedCancel");
  EXPECT_TRUE(MenuController::Instance()->isShown());

  SetBalance(150);
  game.TapNamed("Row_0_Col_1");
  ASSERT_TRUE(PanelConfirm::Instance()->isShown());
  EXPECT_EQ(PanelConfirm::Instance()->textDetail->text, "Unlock the next chapter for 100 hazelnuts?");
  // Cancelling must leave both the chapter and the purse alone; the same tile is then tapped again
  // to buy.
  game.TapNamed("PanelConfirm/UserTappedCancel");
  EXPECT_EQ(ProgressManager::Instance()->lastUnlockedChapter(), 0);
  EXPECT_EQ(ProgressManager::Instance()->hazelnuts(), 150);
  game.TapNamed("Row_0_Col_1");
  game.TapNamed("PanelConfirm/UserTappedOK");
  EXPECT_FALSE(PanelConfirm::Instance()->isShown());
  EXPECT_TRUE(MenuController::Instance()->isShown());
  EXPECT_EQ(ProgressManager::Instance()->lastUnlockedChapter(), 1);
  // 150 - 100 = 50 is on disk while the counter in the menu is still running down.
  EXPECT_EQ(StoredHazelnuts(), 50) << "the balance is stored at once";
  // The counter counts down over one second.
  game.Seconds(0.5);
  // Strictly between the old and the new balance; the range is wide so that the pace of the count
  // does not matter.
  const int halfway = std::stoi(MenuController::Instance()->textHazelnuts->text);
  EXPECT_GT(halfway, 50);
  EXPECT_LT(halfway, 150);
  // 1.05 seconds in all, just past the end of the count.
  game.Seconds(0.55);
  EXPECT_EQ(MenuController::Instance()->textHazelnuts->text, "50");
  EXPECT_TRUE(MenuController::Instance()->menuLevelItems[1]->panelActive->activeSelf());
}

TEST(Screens, ExactlyThePriceUnlocksEachChapterAndBuysARetry) {
  // Indexed by chapter. The first entry only fills the place of chapter 0, which is open from the
  // start; the loop begins at 1.
  const int costs[] = {0, 100, 200, 300, 400, 500, 1000, 1500, 2000, 3000, 4000, 5000};
  ::Test::GameHarness game(6, {}, NO_VIDEOS);
  // The order matters, as each purchase makes the next chapter the one for sale.
  for (int chapter = 1; chapter < 12; ++chapter) {
    SCOPED_TRACE(chapter);
    // The menu has four tiles to a row: chapter 5 is at Row_1_Col_1.
    const std::string tile = "Row_" + std::to_string(chapter / 4) + "_Col_" + std::to_string(chapter % 4);
    SetBalance(costs[chapter] - 1);
    game.TapNamed(tile);
    EXPECT_TRUE(PanelNeedNuts::Instance()->isShown()) << "one short";
    game.TapNamed("PanelNeedNuts/TappedCancel");

    // The exact price must be enough and must leave 0, which catches a comparison that demands
    // more than the price.
    SetBalance(costs[chapter]);
    game.TapNamed(tile);
    ASSERT_TRUE(PanelConfirm::Instance()->isShown());
    EXPECT_FALSE(PanelNeedNuts::Instance()->isShown());
    game.TapNamed("PanelConfirm/UserTappedOK");
    EXPECT_EQ(ProgressManager::Instance()->lastUnlockedChapter(), chapter);
    EXPECT_EQ(ProgressManager::Instance()->hazelnuts(), 0);
    // Lets the counter finish its one-second count before the next balance is set.
    game.Seconds(1.1);
  }

  // A retry for 25 with 25 hazelnuts: the button is bright and the purchase goes through.
  SetBalance(25);
  game.TapNamed("Row_0_Col_0");
  game.TapNamed("UserTappedOK");
  game.FailLevel();
  auto* retry = game.scene().FindObjectOfType<PanelRetry>();
  ASSERT_TRUE(retry->isShown());
  EXPECT_EQ(retry->buttonRetryWithNuts->GetComponent<Image>()->color, Color::White());
  // Empties the record, so that front() below is the first sound of this tap.
  game.TakeSounds();
  game.TapNamed("buttonRetryWithNuts");
  EXPECT_EQ(game.TakeSounds().front(), "Sounds/ButtonBlip");
  EXPECT_FALSE(retry->isShown());
  EXPECT_TRUE(PanelLevelStart::Instance()->isShown());
  EXPECT_EQ(ProgressManager::Instance()->hazelnuts(), 0);
  EXPECT_EQ(StoredHazelnuts(), 0);
}

TEST(Screens, AVideoWatchedFromTheMissingHazelnutPanelSendsTwoFlights) {
  ::Test::GameHarness game(5, {}, VIDEOS);
  ScreenLog* log = Listen(game);
  game.Seconds(1.5);  // the rewarded video loads
  game.TapNamed("Row_0_Col_1");
  ASSERT_TRUE(PanelNeedNuts::Instance()->isShown());
  EXPECT_EQ(PanelNeedNuts::Instance()->textDetail->text, "Watch a video and get 25–30 hazelnuts!");
  game.TapNamed("buttonWatchAds");
  EXPECT_TRUE(MenuController::Instance()->isShown());
  EXPECT_TRUE(PanelNeedNuts::Instance()->isShown()) << "the panel waits for the reward";
  // The delay before the video, its five seconds and a little to spare.
  game.Seconds(0.5 + 5 + 0.2);
  EXPECT_FALSE(PanelNeedNuts::Instance()->isShown());
  // Keeps the panel events so far out of the list, which should then hold nothing but balances.
  log->lines.clear();
  game.Seconds(5);
  const int balance = ProgressManager::Instance()->hazelnuts();
  // Two flights of 25 to 29 hazelnuts give 50 to 58.
  EXPECT_GE(balance, 50);
  EXPECT_LE(balance, 58);
  // Checked before lines[1] is read; that second line must carry the final balance.
  ASSERT_EQ(log->lines.size(), 2u) << "one balance change per flight";
  EXPECT_EQ(log->lines[1], "balance " + std::to_string(balance));
  EXPECT_EQ(StoredHazelnuts(), balance);
}

TEST(Screens, HazelnutsStillFlyingWhenTheGameQuitsAreSaved) {
  ::Test::GameHarness game(6, {}, NO_VIDEOS);
  SetBalance(10);
  // Taken while the game still runs, because the file is read again after it has quit.
  const std::filesystem::path file = ZV::Progress::GameProgress::Instance()->path();
  PanelEarnedNuts::Instance()->SendNuts(9);
  // Short of the landing, so the nine are neither in the balance nor saved when the game quits;
  // the file must still hold 10 + 9 = 19.
  game.Seconds(1.5);
  EXPECT_EQ(ProgressManager::Instance()->hazelnuts(), 10);
  game.Quit();
  const ZV::Progress::ProgressRecord record = ZV::Progress::ProgressFile::Read(file).record;
  const auto* stored = record.intValues.Find("hazelnuts");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(*stored, 19);
}

TEST(Screens, TheFlightLandsAfterItsTimeAndTheCounterCountsForOneSecond) {
  ::Test::GameHarness game(7, {}, NO_VIDEOS);
  PanelEarnedNuts* flight = PanelEarnedNuts::Instance();
  // An image's local position tells its state: at the start point it is waiting or has come back,
  // anywhere else it is under way.
  const auto at = [&](int i) { return flight->nuts[static_cast<std::size_t>(i)]->transform()->localPosition(); };
  flight->SendNuts(3);
  const Vector3 start = flight->pos1->localPosition();
  game.Seconds(0.05);
  EXPECT_NE(at(0), start) << "the first image leaves at once";
  EXPECT_EQ(at(2), start) << "the third waits 0.2 s";
  game.Seconds(2.1);  // 2.15 s
  EXPECT_EQ(ProgressManager::Instance()->hazelnuts(), 0);
  game.Seconds(0.07);  // 2.22 s: image 0 has arrived
  // The first image to land brings the whole amount, so the balance goes from 0 to 3 at once and
  // is saved while two images are still flying.
  EXPECT_EQ(ProgressManager::Instance()->hazelnuts(), 3);
  EXPECT_EQ(StoredHazelnuts(), 3);
  EXPECT_NE(at(2), start) << "images 1 and 2 arrive 1/6 s and 1/3 s later";
  game.Seconds(0.4);  // 2.62 s
  // The last image landed about a third of a second after the first, and each returns to the start
  // point when it is done.
  EXPECT_EQ(at(2), start);
  EXPECT_EQ(MenuController::Instance()->textHazelnuts->text, "2") << "the counter is still counting";
  game.Seconds(0.6);  // 3.22 s: one second after the arrival
  EXPECT_EQ(MenuController::Instance()->textHazelnuts->text, "3");

  // A second, larger flight reuses the three images and makes six more.
  const Image* first = flight->nuts[0];
  flight->SendNuts(9);
  EXPECT_EQ(flight->nuts.size(), 9u);
  EXPECT_EQ(flight->nuts[0], first);
}

TEST(Screens, TheBackKeyAnswersTheTopmostPanelAndQuitsFromTheMenu) {
  ::Test::GameHarness game(8, {}, NO_VIDEOS);
  // Runs two frames after the key, so that the press has been dealt with before anything is
  // checked.
  const auto back = [&] {
    Input::PushBack();
    game.Frames(2);
  };
  SetBalance(150);
  game.TapNamed("Row_0_Col_1");
  ASSERT_TRUE(PanelConfirm::Instance()->isShown());
  back();
  EXPECT_FALSE(PanelConfirm::Instance()->isShown());
  EXPECT_EQ(ProgressManager::Instance()->lastUnlockedChapter(), 0) << "back is the cancel answer";
  EXPECT_TRUE(MenuController::Instance()->isShown());

  game.TapNamed("Row_0_Col_0");
  back();
  EXPECT_FALSE(PanelLevelStart::Instance()->isShown());
  EXPECT_TRUE(MenuController::Instance()->isShown());
  // One press gives one answer: the press that closed the level panel must not also reach the menu
  // and quit.
  EXPECT_FALSE(game.app().quitRequested());
  back();
  EXPECT_TRUE(game.app().quitRequested());
}
