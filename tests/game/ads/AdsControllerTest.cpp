/*
 * Drives the ad controller against a simulated ad network on a headless scene and compares three
 * records: the requests the network received, the log lines, and the events on the bus. Each test
 * makes an AdsWorld, stores settings if it needs them, then calls Make or MakeReady, since the
 * controller sends its first request while it is being added. The network answers only as the test
 * moves the scene's time forward, so an expectation placed before or after a wait checks a
 * different stage. MakeReady empties the log and the events but keeps the request list, so request
 * counts cover start-up too.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/services/SettingsStore.h"
#include "game/Constants.h"
#include "game/ads/AdsController.h"
#include "support/EventBusScene.h"
#include "zv/events/EventManager.h"

namespace {

using Engine::AdNetwork;
using Engine::AdSimulation;
using Engine::LogLevel;
using Engine::LogLine;
using Mode = AdSimulation::Mode;
using Lines = std::vector<LogLine>;
using Texts = std::vector<std::string>;
using AdProvider = AdsController::AdProvider;

// Both are seconds of scene time. A request is answered after LATENCY, and a shown ad runs for
// AD_LENGTH after that, so a full show takes 0.5 + 2.0 = 2.5 seconds. The waits below add a small
// margin so that frame rounding cannot leave them just short.
constexpr float LATENCY = 0.5f;
constexpr float AD_LENGTH = 2.0f;
// Logged when an operation finds no usable provider. Tests count these lines exactly, because one
// call adds one line.
const LogLine NOT_SET{LogLevel::Error, "Ad provider is not set!"};

LogLine Info(std::string text) { return {LogLevel::Info, std::move(text)}; }

// Keeps the order of what the controller published on the event bus.
class EventRecorder : public Engine::Component {
 public:
  Texts events;
  void Ready() { events.emplace_back(GameEvent::REWARD_VIDEO_READY); }
  void Watched() { events.emplace_back(GameEvent::REWARD_VIDEO_WATCHED); }

 protected:
  // Listening starts in Awake, and Make adds the recorder before the controller, so no event of
  // the controller's start-up can be missed.
  void Awake() override {
    ZV::Events::EventManager::StartListening(GameEvent::REWARD_VIDEO_READY, {this, &EventRecorder::Ready});
    ZV::Events::EventManager::StartListening(GameEvent::REWARD_VIDEO_WATCHED, {this, &EventRecorder::Watched});
  }
};

// The ad network and the controller on a headless scene; the controller is made by each test,
// after any settings it needs.
struct AdsWorld {
  // The order matters: the controller sends its Initialize request as soon as it is added, so the
  // network must already exist and have its mode and timings by then.
  void Make(Mode mode = Mode::Fill) {
    recorder = world.scene().CreateGameObject("Recorder")->AddComponent<EventRecorder>();
    network = world.scene().CreateGameObject("Network")->AddComponent<Engine::SimulatedAdNetwork>();
    network->simulation = {mode, LATENCY, AD_LENGTH};
    ads = world.scene().CreateGameObject("AdsController")->AddComponent<AdsController>();
  }
  // Start-up done: initialised, both placements loaded, the banner asked for.
  void MakeReady(Mode mode = Mode::Fill) {
    Make(mode);
    // Initialisation is answered at 0.5 s and the two loads it sets off at 1.0 s, so 1.05 s covers
    // both. In a mode where either step fails, the world would not be ready after this wait.
    world.Seconds(2 * LATENCY + 0.05);
    world.log().Clear();
    recorder->events.clear();
  }
  void AwaitRequest() { world.Seconds(LATENCY + 0.05); }
  void WatchToTheEnd() { world.Seconds(LATENCY + AD_LENGTH + 0.1); }
  // Counts exact matches of the whole request text since Make. Nothing resets the list, so a load
  // made at start-up still counts as 1 at the end of a test.
  long Requests(const std::string& request) const {
    return std::count(network->requests().begin(), network->requests().end(), request);
  }

  ::Test::EventBusScene world;
  EventRecorder* recorder = nullptr;
  Engine::SimulatedAdNetwork* network = nullptr;
  AdsController* ads = nullptr;
};

// No time passes here, so every expectation describes the state before the network's first answer.
// Ads count as available even though no video is ready yet.
TEST(AdsController, AFreshControllerAsksForInitialisationAndHasNothingReady) {
  AdsWorld w;
  w.Make();
  EXPECT_EQ(w.ads->adProvider, AdProvider::AdNetwork);
  EXPECT_EQ(w.ads->counterInterstitial, 1);
  EXPECT_FALSE(w.ads->isRewardVideoReady());
  EXPECT_TRUE(w.ads->addsAvailable());
  EXPECT_TRUE(w.world.log().lines().empty()) << "not ready is no error";
  EXPECT_EQ(w.network->requests(), Texts{"Initialize 5208031 testMode=false"});
}

TEST(AdsController, StartUpLoadsEachPlacementOnceThenShowsTheBannerAtTheTop) {
  AdsWorld w;
  w.Make();
  w.world.Seconds(2 * LATENCY + 0.05);
  // The interstitial is asked for before the rewarded video, and both loads start only once
  // initialisation has been answered.
  EXPECT_EQ(w.world.log().lines(),
            (Lines{Info("Simulated Ads initialization complete."), Info("Loading Ad: Android_Interstitial"),
                   Info("Loading Ad: Android_Rewarded"), Info("Ad Loaded: Android_Interstitial"),
                   Info("Ad Loaded: Android_Rewarded")}));
  // The banner needs no load request of its own. Its position is set before it is shown.
  EXPECT_EQ(w.network->requests(),
            (Texts{"Initialize 5208031 testMode=false", "Load Android_Interstitial", "Load Android_Rewarded",
                   "SetBannerPosition TOP_CENTER", "ShowBanner Android_Banner"}));
  // One event for two loaded placements: only the rewarded video announces that it is ready.
  EXPECT_EQ(w.recorder->events, Texts{"REWARD_VIDEO_READY"});
  EXPECT_TRUE(w.ads->isRewardVideoReady());
  EXPECT_TRUE(w.network->isBannerVisible());

  // Nothing loads a placement again, not after a show either.
  w.ads->showRewardAdd();
  w.WatchToTheEnd();
  // With remainder 1 an interstitial is due at every call, so this shows one straight away.
  w.ads->CheckForInterstitial(1);
  w.WatchToTheEnd();
  EXPECT_EQ(w.Requests("Load Android_Rewarded"), 1);
  EXPECT_EQ(w.Requests("Load Android_Interstitial"), 1);
}

// The remainder acts as a divisor of the call counter, so 0 and negative values are turned away
// before anything is counted. That is why the counter still stands at 1 after two calls.
TEST(AdsController, ARemainderBelowOneIsLoggedAndShowsNothing) {
  AdsWorld w;
  w.MakeReady();
  EXPECT_FALSE(w.ads->CheckForInterstitial(0));
  EXPECT_FALSE(w.ads->CheckForInterstitial(-2));
  w.WatchToTheEnd();
  EXPECT_EQ(w.ads->counterInterstitial, 1);
  EXPECT_EQ(w.Requests("Show Android_Interstitial"), 0);
  EXPECT_EQ(
      w.world.log().lines(),
      (Lines{
          {LogLevel::Error, "CheckForInterstitial: the remainder must be above 0, not 0; no interstitial is shown"},
          {LogLevel::Error, "CheckForInterstitial: the remainder must be above 0, not -2; no interstitial is shown"}}));
}

TEST(AdsController, WithRemainderTwoTheInterstitialShowsAtEverySecondCall) {
  AdsWorld w;
  w.MakeReady();
  std::vector<long> shownAfterCall;
  std::vector<int> counterAfterCall;
  for (int call = 1; call <= 6; ++call) {
    // The result is false on the calls that show an interstitial as well, so it cannot be used to
    // tell whether one was shown.
    EXPECT_FALSE(w.ads->CheckForInterstitial(2));
    // Read before the wait, because the show request reaches the network during the call itself.
    shownAfterCall.push_back(w.Requests("Show Android_Interstitial"));
    counterAfterCall.push_back(w.ads->counterInterstitial);
    // Lets a shown interstitial finish, so that the next call does not meet an ad still on screen.
    w.WatchToTheEnd();
  }
  // The counter starts at 1 and is tested before it grows: call 1 sees 1 and shows nothing, call 2
  // sees 2 and shows, call 3 sees 3 and does not. Shows therefore fall on calls 2, 4 and 6, and
  // the counter ends at 7.
  EXPECT_EQ(shownAfterCall, (std::vector<long>{0, 1, 1, 2, 2, 3}));
  EXPECT_EQ(counterAfterCall, (std::vector<int>{2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(w.world.log().lines().empty());
  EXPECT_TRUE(w.recorder->events.empty()) << "a completed interstitial publishes nothing";
}

// Covers losing the provider and getting it back. A check that finds the interstitial not loaded
// sets the provider to None, and the next request of either kind logs the error once and sets it
// back to AdNetwork.
TEST(AdsController, AnInterstitialNotLoadedDropsTheProviderUntilTheNextRequest) {
  struct Case {
    const char* name;
    void (*next)(AdsController&);
    long rewardedShows;
  };
  // The last column is the number of rewarded shows expected after recovery. The rewarded video is
  // still loaded, so its request recovers and shows in one call, while the interstitial is still
  // missing and only the provider comes back.
  const Case cases[] = {
      {"the next interstitial check", [](AdsController& c) { c.CheckForInterstitial(1); }, 0},
      {"a rewarded request", [](AdsController& c) { c.showRewardAdd(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w;
    w.MakeReady();
    // The network reports the interstitial lost, as after a failed load.
    w.ads->OnAdFailedToLoad("Android_Interstitial", AdNetwork::LoadError::NoFill, "gone");
    w.world.log().Clear();

    EXPECT_FALSE(w.ads->CheckForInterstitial(1));
    EXPECT_EQ(w.ads->adProvider, AdProvider::None);
    EXPECT_FALSE(w.ads->isRewardVideoReady()) << "loaded, but the provider is not set";
    EXPECT_EQ(AdsController::adHeight(), 0.0f);
    // One line each from the interstitial check, isRewardVideoReady and adHeight. The two queries
    // also log when the provider is None, so asking is not free of side effects.
    EXPECT_EQ(w.world.log().lines(), (Lines{NOT_SET, NOT_SET, NOT_SET}));

    w.world.log().Clear();
    c.next(*w.ads);
    EXPECT_EQ(w.world.log().lines(), Lines{NOT_SET});
    EXPECT_EQ(w.ads->adProvider, AdProvider::AdNetwork);
    EXPECT_EQ(w.ads->counterInterstitial, 1) << "no interstitial was shown";
    EXPECT_EQ(w.Requests("Show Android_Rewarded"), c.rewardedShows);
    EXPECT_EQ(w.Requests("Show Android_Interstitial"), 0);
  }
}

// The count is first moved to 2, so that its return to 1 can be seen. Without the reset, the next
// check with remainder 2 would show an interstitial right after the player had watched a video.
TEST(AdsController, AWatchedVideoRewardsOnceAndStartsTheInterstitialCountAgain) {
  AdsWorld w;
  w.MakeReady();
  w.ads->CheckForInterstitial(2);
  ASSERT_EQ(w.ads->counterInterstitial, 2);

  w.ads->showRewardAdd();
  w.WatchToTheEnd();
  EXPECT_EQ(w.recorder->events, Texts{"REWARD_VIDEO_WATCHED"});
  EXPECT_EQ(w.world.log().lines(), Lines{Info("Simulated Ads Rewarded Ad Completed")});
  EXPECT_EQ(w.ads->counterInterstitial, 1);

  w.ads->CheckForInterstitial(2);
  w.AwaitRequest();
  EXPECT_EQ(w.Requests("Show Android_Interstitial"), 0) << "the first call after a reward only counts";
  EXPECT_TRUE(w.ads->isRewardVideoReady()) << "a shown placement stays ready";
}

TEST(AdsController, ASkippedVideoGivesNothing) {
  AdsWorld w;
  w.MakeReady();
  w.ads->CheckForInterstitial(2);
  w.ads->showRewardAdd();
  w.AwaitRequest();
  // The tap below needs the close button of an ad on screen, so the test stops here if none is
  // showing.
  ASSERT_TRUE(w.network->isShowing());
  w.world.Tap(*w.world.FindRect("AdClose"));
  // Waits out the full length of the closed ad, to prove that no completion arrives late and
  // grants the reward after all.
  w.world.Seconds(AD_LENGTH);
  EXPECT_FALSE(w.network->isShowing());
  EXPECT_TRUE(w.recorder->events.empty());
  EXPECT_TRUE(w.world.log().lines().empty());
  // The count stays where the earlier check left it; only a video watched to its end sets it back
  // to 1.
  EXPECT_EQ(w.ads->counterInterstitial, 2);
}

// In this mode loading succeeds and only the show fails, so the video counts as ready until the
// failure is reported, one LATENCY after the request.
TEST(AdsController, AShowFailureClearsTheReadyFlagForGood) {
  AdsWorld w;
  w.MakeReady(Mode::FailShow);
  EXPECT_TRUE(w.ads->isRewardVideoReady());
  w.ads->showRewardAdd();
  w.AwaitRequest();
  EXPECT_EQ(
      w.world.log().lines(),
      Lines{Info("Error showing Ad Unit Android_Rewarded: VIDEO_PLAYER_ERROR - The simulated video player failed")});
  EXPECT_FALSE(w.ads->isRewardVideoReady());

  // Not ready any more: the provider check drops the provider, and nothing is asked of the network.
  w.world.log().Clear();
  w.ads->showRewardAdd();
  w.AwaitRequest();
  EXPECT_EQ(w.world.log().lines(), Lines{NOT_SET});
  EXPECT_EQ(w.ads->adProvider, AdProvider::None);
  // The count of 1 is the failed attempt. The second call stops at the provider check and adds
  // none.
  EXPECT_EQ(w.Requests("Show Android_Rewarded"), 1);
  EXPECT_EQ(w.Requests("Load Android_Rewarded"), 1) << "no reload after a failure";
  EXPECT_TRUE(w.recorder->events.empty());
}

TEST(AdsController, WithoutAFillNothingIsReadyYetTheBannerStripStaysReserved) {
  AdsWorld w;
  w.Make(Mode::NoFill);
  // One LATENCY more than a normal start-up: initialisation is answered at 0.5 s, the loads at 1.0
  // s and the banner at 1.5 s.
  w.world.Seconds(3 * LATENCY + 0.05);
  const Lines expected{
      Info("Simulated Ads initialization complete."),
      Info("Loading Ad: Android_Interstitial"),
      Info("Loading Ad: Android_Rewarded"),
      Info("Error loading Ad Unit: Android_Interstitial - NO_FILL - No ad is available for this placement"),
      Info("Error loading Ad Unit: Android_Rewarded - NO_FILL - No ad is available for this placement"),
      Info("Simulated banner 'Android_Banner' is not shown: no fill")};
  EXPECT_EQ(w.world.log().lines(), expected);
  EXPECT_FALSE(w.ads->isRewardVideoReady());
  EXPECT_FALSE(w.network->isBannerVisible());
  // The height follows the provider, not the banner on screen. A refused load leaves the provider
  // set, so the layout keeps its 50 units.
  EXPECT_EQ(AdsController::adHeight(), 50.0f);
  w.ads->showRewardAdd();
  w.AwaitRequest();
  EXPECT_EQ(w.Requests("Show Android_Rewarded"), 0);
  EXPECT_EQ(w.world.log().lines().back(), NOT_SET);
}

// An unsupported device gets no request at all, while a failed initialisation gets one and nothing
// after it. In both cases the provider stays set, because only a request for an ad that is not
// ready drops it.
TEST(AdsController, AnUnsupportedDeviceOrAFailedInitialisationLeavesTheGameWithoutAds) {
  struct Case {
    Mode mode;
    Texts requests;
    Lines log;
  };
  const Case cases[] = {
      {Mode::Unsupported, {}, {}},
      {Mode::FailInit,
       {"Initialize 5208031 testMode=false"},
       {Info("Simulated Ads Initialization Failed: INTERNAL_ERROR - Simulated initialization failure")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(AdSimulation::Name(c.mode));
    AdsWorld w;
    w.Make(c.mode);
    w.world.Seconds(3 * LATENCY);
    EXPECT_EQ(w.network->requests(), c.requests);
    EXPECT_EQ(w.world.log().lines(), c.log);
    EXPECT_FALSE(w.ads->isRewardVideoReady());
    EXPECT_EQ(w.ads->adProvider, AdProvider::AdNetwork);
  }
}

TEST(AdsController, ALoadedPlacementThatIsNeitherRewardedNorInterstitialIsOnlyLogged) {
  AdsWorld w;
  w.Make();
  // The network's callback is called by hand and no time passes, so the log holds just these two
  // lines. The second id differs from the rewarded one only in case and must not make the video
  // ready.
  w.ads->OnAdLoaded("Android_Banner");
  w.ads->OnAdLoaded("android_rewarded");
  EXPECT_EQ(w.world.log().lines(), (Lines{Info("Ad Loaded: Android_Banner"), Info("Ad Loaded: android_rewarded")}));
  EXPECT_FALSE(w.ads->isRewardVideoReady()) << "ids compare exactly";
  EXPECT_TRUE(w.recorder->events.empty());
}

TEST(AdsController, TheIdentifiersComeFromTheSettingsWhenTheyLookLikeIdentifiers) {
  AdsWorld w;
  Engine::SettingsStore& settings = Engine::SettingsStore::Main();
  // Settings must be stored before Make, because the controller asks for initialisation with its
  // game id while it is being added.
  settings.SetString(AdsController::GAME_ID_KEY, "7700001");
  settings.SetString(AdsController::REWARDED_AD_UNIT_KEY, "Rewarded_Hazelnuts");
  settings.SetString(AdsController::INTERSTITIAL_AD_UNIT_KEY, "../../etc/passwd");
  // A number stored where text is expected. It is read as empty text, which is no identifier, so
  // the banner keeps its default id, just as the interstitial does.
  settings.SetInt(AdsController::BANNER_AD_UNIT_KEY, 12);
  w.Make();
  w.world.Seconds(2 * LATENCY + 0.05);
  EXPECT_EQ(w.network->requests(),
            (Texts{"Initialize 7700001 testMode=false", "Load Android_Interstitial", "Load Rewarded_Hazelnuts",
                   "SetBannerPosition TOP_CENTER", "ShowBanner Android_Banner"}));
  EXPECT_EQ(w.world.log().Count(
                "Ignoring the setting ads.interstitialAdUnitId: '../../etc/passwd' is not an ad network identifier"),
            1);
  EXPECT_EQ(w.world.log().Count("Ignoring the setting ads.bannerAdUnitId: '' is not an ad network identifier"), 1);
  EXPECT_TRUE(w.ads->isRewardVideoReady());
}

// These operations set the provider themselves, so starting from None logs no provider error. With
// nothing loaded they log what is missing, and the four after the network pair all end in the same
// line.
TEST(AdsController, TheTestOperationsSetTheProviderAndSayWhatIsMissing) {
  AdsWorld w;
  w.Make(Mode::NoFill);
  w.world.Seconds(2 * LATENCY + 0.05);
  w.world.log().Clear();
  w.ads->adProvider = AdProvider::None;
  w.ads->TestNetworkInterstitial();
  EXPECT_EQ(w.ads->adProvider, AdProvider::AdNetwork);
  w.ads->TestNetworkReward();
  w.ads->TestGoogleInterstitial();
  w.ads->TestGoogleReward();
  w.ads->TestAppodealInterstitial();
  w.ads->TestAppodealReward();
  const LogLine google = Info("! Google Ads is not implemented");
  EXPECT_EQ(w.world.log().lines(), (Lines{Info("! simulated interstitial ad is not ready"),
                                          Info("! simulated reward ad is not ready"), google, google, google, google}));
}

TEST(AdsController, TheTestOperationsShowWhatIsLoaded) {
  AdsWorld w;
  w.MakeReady();
  w.ads->adProvider = AdProvider::None;
  w.ads->TestNetworkReward();
  w.WatchToTheEnd();
  w.ads->TestNetworkInterstitial();
  w.WatchToTheEnd();
  EXPECT_EQ(w.Requests("Show Android_Rewarded"), 1);
  EXPECT_EQ(w.Requests("Show Android_Interstitial"), 1);
  // The single event comes from the rewarded video; the interstitial that ran to its end adds
  // none.
  EXPECT_EQ(w.recorder->events, Texts{"REWARD_VIDEO_WATCHED"});
}

}  // namespace
