/*
 * Drives the game's scene inside the test process with back presses, lost focus and taps on named
 * buttons, then reads the state of the panels, the board and the simulated ad network. Each test
 * builds its own GameHarness with a seed and an ad behaviour, and only then fetches the panels
 * through their Instance() calls or the scene. Time passes only as the test asks for frames or
 * seconds, so the waits are chosen to fall just before or after a change. The order of steps
 * matters throughout, since each press acts on whatever the previous one left on top.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ads/AdSimulation.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/ads/AdsController.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelChapterEnd.h"
#include "game/screens/PanelLevelStart.h"
#include "game/screens/PanelPause.h"
#include "game/screens/PanelRetry.h"
#include "support/GameHarness.h"
#include "zv/gamelist/PanelZVGameList.h"
#include "zv/language/PanelLanguageSelection.h"
#include "zv/rating/Feedback.h"

using namespace Engine;

namespace {

// The tests wait 0.6 s after asking for an ad, just over the 0.5 given here, before they expect it
// on screen, and about 5 s more for a video to run out by itself.
constexpr AdSimulation NO_VIDEOS{AdSimulation::Mode::NoFill, 0.5f, 5.0f};
constexpr AdSimulation VIDEOS{AdSimulation::Mode::Fill, 0.5f, 5.0f};
// The tint of a retry image whose offer cannot be taken up; an image on offer is plain white.
constexpr Color DIM{0.5f, 0.5f, 0.5f, 1};

// The phone's back button, answered in the frame that follows.
void Back(::Test::GameHarness& game) {
  // The press is only queued here, so without the frame after it nothing would have reacted when
  // the test looks.
  Input::PushBack();
  game.Frames(1);
}

// Needs the menu on screen: the first tap brings up the level panel, and the second closes it and
// starts the level.
void StartLevel(::Test::GameHarness& game) {
  game.TapNamed("Row_0_Col_0");
  game.TapNamed("PanelLevelStart/UserTappedOK");
}

// Looks at the parents as well. A paused board hides its cells this way while each cell's own
// state stays as it was, so the two have to be checked separately.
bool Visible(const NumberItem* cell) { return cell->gameObject()->activeInHierarchy(); }

// Counts the requests made to the network, not the ads seen, so a second request that was turned
// down would show up too.
long ShowsOf(const SimulatedAdNetwork& network, const std::string& placement) {
  return std::count(network.requests().begin(), network.requests().end(), "Show " + placement);
}

}  // namespace

// Opens the language panel, the rating flow and the catalogue in turn and closes each with one
// press. The quit flag is checked after every closing, because a press that also reached the menu
// beneath would set it.
TEST(BackButton, ClosesWhatIsOpenOverTheMenuAndQuitsOnlyFromTheMenuAlone) {
  ::Test::GameHarness game(3, {}, NO_VIDEOS);
  game.Frames(2);
  MenuController* menu = MenuController::Instance();

  game.TapNamed("ButtonChangeLanguage");
  game.Seconds(1.1);
  const auto* language = ZV::Multilanguage::PanelLanguageSelection::Instance();
  ASSERT_TRUE(language->mainContainer->activeSelf());
  Back(game);
  // Closing takes time on screen, so the container is checked only after the wait.
  game.Seconds(1.6);
  EXPECT_FALSE(language->mainContainer->activeSelf());
  EXPECT_TRUE(menu->isShown());
  EXPECT_FALSE(game.app().quitRequested());

  // The rating flow ends unanswered: neither the rate panel ("Yes!") nor the form ("Not really").
  game.TapNamed("TappedRateGame");
  game.Seconds(1);
  const ZV::Rate::Feedback* feedback = menu->feedbackPanel;
  ASSERT_TRUE(feedback->mainContainer->activeSelf());
  Back(game);
  game.Seconds(1.5);
  EXPECT_FALSE(feedback->mainContainer->activeSelf());
  EXPECT_FALSE(feedback->containerRate->gameObject()->activeSelf());
  EXPECT_FALSE(feedback->containerFeedback->gameObject()->activeSelf());
  EXPECT_FALSE(game.app().quitRequested());

  // The catalogue slides down, and once closed (it stays active below the screen) answers no more.
  ZV::GameList::PanelZVGameList* catalogue = menu->panelZVGameList;
  catalogue->ShowGames("en", nullptr);
  game.Seconds(0.6);
  Back(game);
  game.Seconds(0.6);
  EXPECT_EQ(catalogue->basePanel->transform()->localPosition().y, catalogue->posHidden);
  EXPECT_FALSE(game.app().quitRequested());

  // With nothing left open, the same press now quits.
  Back(game);
  EXPECT_TRUE(game.app().quitRequested());
}

TEST(BackButton, ClosesTheFeedbackFormKeepingTheDraftAndSendingNothing) {
  ::Test::GameHarness game(3, {}, NO_VIDEOS);
  game.Frames(2);
  ZV::Rate::Feedback* feedback = MenuController::Instance()->feedbackPanel;
  game.TapNamed("TappedRateGame");
  game.Seconds(1);
  game.TapNamed("buttonLikeNo");
  game.Seconds(1);
  // Set directly on the field, as a half-typed message that closing the form must not clear.
  feedback->inputFeedback->text("Half a thought");
  // Emptied so that the counts below cover only what the back press causes; either message would
  // mean that sending had been tried.
  game.log().Clear();
  Back(game);
  game.Seconds(1.5);
  EXPECT_FALSE(feedback->mainContainer->activeSelf());
  EXPECT_EQ(feedback->inputFeedback->text(), "Half a thought");
  EXPECT_FALSE(feedback->textFeedbackResult->gameObject()->activeSelf()) << "no thanks for what was not sent";
  EXPECT_EQ(game.log().Count("All OK"), 0);
  EXPECT_EQ(game.log().Count("Error"), 0);
  EXPECT_FALSE(game.app().quitRequested());
}

TEST(BackButton, DuringAnAdOrTheHelpVideoClosesItAndReachesNothingBeneath) {
  ::Test::GameHarness game(5, {}, VIDEOS);
  // Gives the ads time to load; the assertion below stops the test early if the rewarded video is
  // not ready.
  game.Seconds(2);
  const auto* network = game.scene().FindObjectOfType<SimulatedAdNetwork>();
  ASSERT_TRUE(AdsController::Instance()->isRewardVideoReady());

  // The rewarded video over the retry panel: skipped, and the retry offer is still there.
  StartLevel(game);
  game.FailLevel();
  auto* retry = game.scene().FindObjectOfType<PanelRetry>();
  ASSERT_TRUE(retry->isShown());
  game.TapNamed("buttonRetryWithAds");
  game.Seconds(0.6);
  ASSERT_TRUE(network->isShowing());
  // Skipping the video earns no retry, and the press must stop at the ad: had it reached the retry
  // panel as well, that would have closed and the chapter end would be showing.
  Back(game);
  game.Frames(2);
  EXPECT_FALSE(network->isShowing());
  EXPECT_TRUE(retry->isShown());
  EXPECT_FALSE(PanelChapterEnd::Instance()->isShown());

  // The retry panel and then the chapter end answer as their cancel buttons.
  Back(game);
  EXPECT_FALSE(retry->isShown());
  ASSERT_TRUE(PanelChapterEnd::Instance()->isShown());
  Back(game);
  EXPECT_FALSE(PanelChapterEnd::Instance()->isShown());
  ASSERT_TRUE(MenuController::Instance()->isShown());

  // An interstitial over the menu: closed, and the game goes on.
  game.Seconds(1);
  // Asked for directly, without playing up to the point where the game would do so. The placement
  // name checked below tells this ad from the rewarded one.
  AdsController::Instance()->CheckForInterstitial(1);
  game.Seconds(0.6);
  ASSERT_TRUE(network->isShowing());
  EXPECT_EQ(network->showingPlacement(), "Android_Interstitial");
  Back(game);
  game.Frames(2);
  EXPECT_FALSE(network->isShowing());
  EXPECT_TRUE(MenuController::Instance()->isShown());
  // The menu was alone beneath the ad, where a back press quits, so this shows that the press went
  // no further.
  EXPECT_FALSE(game.app().quitRequested());

  // The help video ends as a touch ends it.
  game.TapNamed("TappedHelp");
  game.Seconds(1);
  ASSERT_TRUE(VideoPlayer::isPlaying());
  Back(game);
  EXPECT_FALSE(VideoPlayer::isPlaying());
  game.Frames(2);
  EXPECT_TRUE(MenuController::Instance()->isShown());
  EXPECT_FALSE(game.app().quitRequested());
}

// Follows one level through two pauses. The first comes while the numbers can still be read, the
// second between the whitening and the first tap, and each time the clock has to go on from where
// it stopped.
TEST(Pause, BackOnTheBoardStopsTheLevelsClockUnderAHiddenBoard) {
  ::Test::GameHarness game(4, {}, NO_VIDEOS);
  PanelPause* pause = PanelPause::Instance();
  const GameController* board = GameController::Instance();
  StartLevel(game);
  EXPECT_TRUE(game.FindActive("TappedPause"));
  game.Seconds(1);  // half of chapter 0's two seconds of memorising
  NumberItem* one = game.CellShowing(1);
  ASSERT_TRUE(one);
  Back(game);
  ASSERT_TRUE(pause->isShown());
  EXPECT_FALSE(Visible(one)) << "no memorising for free";
  EXPECT_FALSE(game.FindActive("TappedPause"));
  // Far longer than the whole memorising time, so a clock that still ran would have turned the
  // cell white.
  game.Seconds(10);
  EXPECT_EQ(one->state, NumberItem::State::visibleNumber);

  Back(game);  // as the resume button
  EXPECT_FALSE(pause->isShown());
  EXPECT_TRUE(Visible(one));
  // One second before the pause and 0.9 after it make 1.9, just short of the two; the next 0.2
  // takes it to 2.1 and past the change.
  game.Seconds(0.9);
  EXPECT_EQ(one->state, NumberItem::State::visibleNumber) << "the second of memorising left";
  game.Seconds(0.2);
  EXPECT_EQ(one->state, NumberItem::State::whiteRect);

  // Three seconds paused between the whitening and the first tap do not count.
  game.Seconds(0.25);
  game.TapNamed("TappedPause");
  ASSERT_TRUE(pause->isShown());
  game.Seconds(3);
  game.TapNamed("PanelPause/TappedResume");
  game.Seconds(0.2);
  game.Tap(one);
  ASSERT_EQ(board->tapDurations.size(), 1u);
  // Over half a second in play (0.1 s after the whitening above, 0.25 s, 0.2 s and the taps' frames),
  // and nowhere near the three and a half that include the pause.
  EXPECT_GT(board->tapDurations[0], 0.55f);
  EXPECT_LT(board->tapDurations[0], 0.7f);

  // Back to the menu ends the run: no retry, no level panel, and the board stays empty.
  Back(game);
  game.TapNamed("PanelPause/TappedMenu");
  EXPECT_TRUE(MenuController::Instance()->isShown());
  EXPECT_FALSE(board->levelRunning());
  // Leaves time for anything still pending from the abandoned level to appear, if it were going
  // to.
  game.Seconds(3);
  EXPECT_FALSE(game.scene().FindObjectOfType<PanelRetry>()->isShown());
  EXPECT_FALSE(PanelLevelStart::Instance()->isShown());
  // Number 2 had not been tapped yet, so its absence shows that the board was cleared; number 1
  // would prove nothing.
  EXPECT_EQ(game.CellShowing(2), nullptr);
  EXPECT_FALSE(game.FindActive("TappedPause"));
}

// Losing focus must pause only while a level is being played, so it is tried on the menu, on the
// level panel, in play, when already paused and on the retry panel.
TEST(Pause, LookingAwayPausesOnlyALevelInPlay) {
  ::Test::GameHarness game(4, {}, NO_VIDEOS);
  PanelPause* pause = PanelPause::Instance();
  const auto lookAway = [&] {
    Input::PushFocusLost();
    game.Frames(2);
  };
  lookAway();
  EXPECT_FALSE(pause->isShown()) << "the menu";
  game.TapNamed("Row_0_Col_0");
  lookAway();
  EXPECT_FALSE(pause->isShown()) << "the level panel";

  game.TapNamed("PanelLevelStart/UserTappedOK");
  game.Seconds(0.5);
  lookAway();
  EXPECT_TRUE(pause->isShown());
  EXPECT_TRUE(GameController::Instance()->paused());
  // Looking away again while paused must neither resume the game nor stack a second pause: the
  // single tap on resume below is enough to go on.
  lookAway();
  game.TapNamed("PanelPause/TappedResume");
  EXPECT_FALSE(pause->isShown());
  EXPECT_FALSE(GameController::Instance()->paused());

  game.FailLevel();
  lookAway();
  EXPECT_FALSE(pause->isShown()) << "the retry panel after a wrong tap";
}

// The video appears only after the delay of half a second, so the second and third taps arrive
// while the first request is still on its way, and must not become requests of their own.
TEST(AdGuards, ThreeQuickTapsOnTheMenusVideoShowOneVideoAndLeaveVideosAvailable) {
  ::Test::GameHarness game(6, {}, VIDEOS);
  game.Seconds(2);
  const auto* network = game.scene().FindObjectOfType<SimulatedAdNetwork>();
  for (int tap = 0; tap < 3; ++tap) game.TapNamed("buttonAddRewardedAds");  // a tenth of a second
  game.Seconds(0.6);
  ASSERT_TRUE(network->isShowing());
  // Together with the 0.6 s above this passes the delay and the full length of the video, which
  // therefore ends without being skipped.
  game.Seconds(5);
  EXPECT_FALSE(network->isShowing());
  EXPECT_EQ(ShowsOf(*network, "Android_Rewarded"), 1);
  EXPECT_EQ(game.log().Count("Error showing Ad Unit"), 0);
  EXPECT_TRUE(AdsController::Instance()->isRewardVideoReady());

  game.Seconds(3);  // the prize has landed
  game.TapNamed("buttonAddRewardedAds");
  game.Seconds(0.6);
  EXPECT_TRUE(network->isShowing()) << "the next video plays as the first did";
}

// In this mode a video loads and then fails when it is to be shown, so the offer starts out bright
// and dims only after the first tap. The hazelnut retry is dim from the start, as the player owns
// none.
TEST(AdGuards, AFailedShowDimsTheRetryVideoAndAnUnaffordableRetryDimsItsHazelnut) {
  ::Test::GameHarness game(7, {}, AdSimulation{AdSimulation::Mode::FailShow, 0.5f, 5.0f});
  game.Seconds(2);
  StartLevel(game);
  game.FailLevel();
  auto* retry = game.scene().FindObjectOfType<PanelRetry>();
  ASSERT_TRUE(retry->isShown());
  const Image* video = retry->buttonRetryWithAds->GetComponent<Image>();
  EXPECT_EQ(video->color, Color::White()) << "loaded, so offered";
  EXPECT_EQ(retry->buttonRetryWithNuts->GetComponent<Image>()->color, DIM);
  EXPECT_EQ(retry->imageRetryNut->color, DIM) << "25 hazelnuts, none owned";

  game.TapNamed("buttonRetryWithAds");
  game.Seconds(0.6);
  EXPECT_TRUE(retry->isShown());
  EXPECT_EQ(video->color, DIM);
  EXPECT_EQ(retry->textAdInfo->text, "No video");
  // The label fades through its alpha, unlike the images, which turn grey and stay opaque.
  EXPECT_FLOAT_EQ(retry->textAdInfo->color.a, 0.5f);
  // Drops the sounds made so far, so that the next call returns only those of the tap. A dimmed
  // button still answers, with the locked sound alone.
  game.TakeSounds();
  game.TapNamed("buttonRetryWithAds");
  EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{"Sounds/ButtonLockBlip"});
}

TEST(ButtonSounds, EveryMenuButtonSoundsWhenItActs) {
  ::Test::GameHarness game(8, {}, NO_VIDEOS);
  game.Frames(2);
  const std::vector<std::string> blip{"Sounds/ButtonBlip"};
  // What comes back on brings the menu's music with it.
  const std::vector<std::string> withMusic{"Sounds/MusicMenu", "Sounds/ButtonBlip"};
  // One press and the exact sounds it must make, in order. The cases depend on their sequence: the
  // first press of a toggle switches it off and the second on again, so sound and music are both
  // back before the later buttons are tried.
  struct Case {
    const char* button;
    bool opens;  // something that the back button then closes
    std::vector<std::string> sounds;
  };
  // Off and on again: the blip is heard before the sound goes and after it comes back.
  for (const Case& press :
       {Case{"buttonSound", false, blip}, Case{"buttonSound", false, withMusic}, Case{"buttonMusic", false, blip},
        Case{"buttonMusic", false, withMusic}, Case{"TappedHelp", true, blip}, Case{"TappedRateGame", true, blip},
        Case{"buttonAddRewardedAds", false, blip}}) {
    game.TakeSounds();
    game.TapNamed(press.button);
    EXPECT_EQ(game.TakeSounds(), press.sounds) << press.button;
    // Closes the help video or the rating panel, which would otherwise still cover the menu at the
    // next tap.
    if (press.opens) Back(game);
    game.Seconds(1.5);
  }
  // The catalogue is opened by a direct call, so only its own back button is tested here; the
  // sounds of opening are dropped before the tap.
  MenuController::Instance()->panelZVGameList->ShowGames("en", nullptr);
  game.Seconds(0.6);
  game.TakeSounds();
  game.TapNamed("basePanel/buttonBack");
  EXPECT_EQ(game.TakeSounds(), blip) << "the catalogue's back button";
  EXPECT_FALSE(game.app().quitRequested());
}
