/*
 * Runs the simulated ad network in a headless scene and checks which callbacks arrive, in what
 * order and after how much game time. The normal path is Initialize, Load and Show, and a request
 * is answered only after the configured latency, so the tests make a call and then let the world
 * run past it. A recorder turns callbacks into lines of text for comparison, while the network's
 * own request list shows what it was asked to do. Banners take a separate path with their own
 * callbacks, tested on a screen with a notch.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ui/Text.h"
#include "support/AdsTestScene.h"

namespace {

using Engine::AdNetwork;
using Engine::AdSimulation;
using Mode = AdSimulation::Mode;
using Calls = std::vector<std::string>;

// The placement decides the wording of the countdown: "Reward in 3 s" for this one, "Ad ends in 5
// s" for the interstitial.
constexpr const char* REWARDED = "Android_Rewarded";
constexpr const char* INTERSTITIAL = "Android_Interstitial";

// Writes every callback it gets into a list the test owns, so a call after its destruction shows.
class AdRecorder : public Engine::Component,
                   public AdNetwork::InitializationListener,
                   public AdNetwork::LoadListener,
                   public AdNetwork::ShowListener {
 public:
  // Has to be set before the first callback, since the callbacks write through it without a check.
  Calls* sink = nullptr;

  void OnInitializationComplete() override { sink->push_back("InitializationComplete"); }
  // The error's message is dropped and only its code recorded, so the expected lines do not depend
  // on wording.
  void OnInitializationFailed(AdNetwork::InitializationError error, const std::string&) override {
    sink->push_back(fmt::format("InitializationFailed {}", AdNetwork::Name(error)));
  }
  void OnAdLoaded(const std::string& id) override { sink->push_back("Loaded " + id); }
  void OnAdFailedToLoad(const std::string& id, AdNetwork::LoadError error, const std::string&) override {
    sink->push_back(fmt::format("LoadFailed {} {}", id, AdNetwork::Name(error)));
  }
  void OnAdShowFailure(const std::string& id, AdNetwork::ShowError error, const std::string&) override {
    sink->push_back(fmt::format("ShowFailure {} {}", id, AdNetwork::Name(error)));
  }
  void OnAdShowStart(const std::string& id) override { sink->push_back("ShowStart " + id); }
  void OnAdShowClick(const std::string& id) override { sink->push_back("ShowClick " + id); }
  void OnAdShowComplete(const std::string& id, AdNetwork::ShowCompletionState state) override {
    sink->push_back(fmt::format("ShowComplete {} {}", id, AdNetwork::Name(state)));
  }
};

class SimulatedAdNetwork : public ::testing::Test {
 protected:
  // Takes a configuration so that a derived fixture can choose another screen.
  explicit SimulatedAdNetwork(Engine::HeadlessBackend::Config config = {}) : world(config) {}

  // Must come first in a test, because the other helpers use both pointers. Network and recorder
  // sit on separate objects, so a test can destroy one and watch the other.
  void Make(AdSimulation simulation) {
    network = world.scene().CreateGameObject("Network")->AddComponent<Engine::SimulatedAdNetwork>();
    network->simulation = simulation;
    recorder = world.scene().CreateGameObject("Recorder")->AddComponent<AdRecorder>();
    recorder->sink = &calls;
  }
  // Long enough for one request of the network to complete.
  void AwaitRequest() { world.Seconds(network->simulation.latency + 0.05); }
  // The wait between the two calls is needed: a load that comes before initialisation is done
  // fails with NOT_INITIALIZED. Two lines are left in calls, which the tests clear when they want
  // to compare only what follows.
  void InitializeAndLoad(const char* placement) {
    network->Initialize("game-1", false, recorder);
    AwaitRequest();
    network->Load(placement, recorder);
    AwaitRequest();
  }
  // Find sees active objects only, so a hidden overlay yields the marker text and a failed
  // comparison instead of a null dereference.
  std::string TextOf(const char* name) const {
    Engine::GameObject* object = world.scene().Find(name);
    return object ? object->GetComponent<Engine::Text>()->text : "<not shown>";
  }

  ::Test::AdsTestScene world;
  Engine::SimulatedAdNetwork* network = nullptr;
  AdRecorder* recorder = nullptr;
  Calls calls;
};

TEST_F(SimulatedAdNetwork, InstallsItselfWhileItExists) {
  Make({});
  EXPECT_EQ(AdNetwork::current(), network);
  world.scene().Destroy(network->gameObject());
  // Destruction is carried out at the end of a frame, so one has to pass before the network is
  // gone.
  world.Frames(1);
  EXPECT_EQ(AdNetwork::current(), nullptr);
}

TEST_F(SimulatedAdNetwork, RequestsCompleteAfterTheirLatencyOfGameTime) {
  Make({Mode::Fill, 1.0f, 5.0f});
  EXPECT_FALSE(network->isInitialized());
  network->Initialize("game-1", true, recorder);
  EXPECT_TRUE(calls.empty()) << "a request never completes inside the call";
  world.Seconds(0.9);
  EXPECT_TRUE(calls.empty());
  // Completes the 1.0 s of latency, which the 0.9 s before it had not yet reached.
  world.Seconds(0.1);
  EXPECT_EQ(calls, Calls{"InitializationComplete"});
  EXPECT_TRUE(network->isInitialized());

  network->Load(REWARDED, recorder);
  world.Seconds(0.9);
  EXPECT_EQ(calls.size(), 1u);
  world.Seconds(0.1);
  EXPECT_EQ(calls, (Calls{"InitializationComplete", "Loaded Android_Rewarded"}));
  // The list holds the calls as they were made, with the test mode that was passed, not their
  // outcome.
  EXPECT_EQ(network->requests(), (Calls{"Initialize game-1 testMode=true", "Load Android_Rewarded"}));
}

TEST_F(SimulatedAdNetwork, AnAdCountsDownToItsCompletionAndALoadedPlacementShowsAgainAsAFreshAd) {
  Make({Mode::Fill, 0.5f, 3.0f});
  InitializeAndLoad(REWARDED);
  calls.clear();

  network->Show(REWARDED, recorder);
  AwaitRequest();
  EXPECT_EQ(calls, Calls{"ShowStart Android_Rewarded"});
  ASSERT_TRUE(network->isShowing());
  // The ad has run for about 0.05 s, the margin of AwaitRequest, so 2.95 s are left and shown
  // rounded up. After 1.5 s more, 1.45 s are left and read as 2.
  EXPECT_EQ(TextOf("AdCountdown"), "Reward in 3 s");
  // Kept to show below that the second ad is a different one and not the first shown again.
  const std::string firstAd = TextOf("AdTitle");
  world.Seconds(1.5);
  EXPECT_EQ(TextOf("AdCountdown"), "Reward in 2 s");
  world.Seconds(1.5);
  EXPECT_EQ(calls, (Calls{"ShowStart Android_Rewarded", "ShowComplete Android_Rewarded COMPLETED"}));
  EXPECT_FALSE(network->isShowing());
  EXPECT_EQ(world.scene().Find("AdOverlay"), nullptr) << "the overlay is hidden after the ad";

  calls.clear();
  network->Show(REWARDED, recorder);
  AwaitRequest();
  EXPECT_NE(TextOf("AdTitle"), firstAd);
  world.Seconds(3.05);
  EXPECT_EQ(calls, (Calls{"ShowStart Android_Rewarded", "ShowComplete Android_Rewarded COMPLETED"}));
  // Both ads came from a single load; showing does not use the placement up.
  EXPECT_EQ(std::count(network->requests().begin(), network->requests().end(), "Load Android_Rewarded"), 1);
}

TEST_F(SimulatedAdNetwork, TappingTheAdIsAClickAndTheCloseButtonSkipsIt) {
  Make({Mode::Fill, 0.5f, 5.0f});
  InitializeAndLoad(INTERSTITIAL);
  calls.clear();
  network->Show(INTERSTITIAL, recorder);
  AwaitRequest();
  EXPECT_EQ(TextOf("AdCountdown"), "Ad ends in 5 s");

  // FindRect is dereferenced directly, so the ad has to be on screen by now, which the countdown
  // check above has shown.
  world.Tap(*world.FindRect("AdCard"));
  EXPECT_EQ(calls, (Calls{"ShowStart Android_Interstitial", "ShowClick Android_Interstitial"}));
  EXPECT_TRUE(network->isShowing()) << "a click does not end the ad";

  // Closed before its 5 s are over, so the ad is reported as SKIPPED and not as COMPLETED.
  world.Tap(*world.FindRect("AdClose"));
  EXPECT_EQ(calls, (Calls{"ShowStart Android_Interstitial", "ShowClick Android_Interstitial",
                          "ShowComplete Android_Interstitial SKIPPED"}));
  EXPECT_FALSE(network->isShowing());
  EXPECT_EQ(world.scene().Find("AdOverlay"), nullptr);
}

TEST(SimulatedAdNetworkFailures, EachArrivesWithItsCode) {
  enum class Step { Initialize, Load, Show };
  struct Case {
    const char* name;
    Mode mode;
    std::vector<Step> steps;
    Calls expected;
  };
  // In the last row the ad starts 0.25 s after the third step and lasts 5 s. The second Show
  // therefore finds it running and is refused, and the case ends long before the ad could
  // complete.
  const std::vector<Case> cases = {
      {"no fill",
       Mode::NoFill,
       {Step::Initialize, Step::Load},
       {"InitializationComplete", "LoadFailed Android_Rewarded NO_FILL"}},
      {"fail on show",
       Mode::FailShow,
       {Step::Initialize, Step::Load, Step::Show},
       {"InitializationComplete", "Loaded Android_Rewarded", "ShowFailure Android_Rewarded VIDEO_PLAYER_ERROR"}},
      {"failed initialisation",
       Mode::FailInit,
       {Step::Initialize, Step::Load},
       {"InitializationFailed INTERNAL_ERROR", "LoadFailed Android_Rewarded NOT_INITIALIZED"}},
      {"unsupported device", Mode::Unsupported, {Step::Initialize}, {"InitializationFailed NOT_SUPPORTED"}},
      {"load before initialisation", Mode::Fill, {Step::Load}, {"LoadFailed Android_Rewarded NOT_INITIALIZED"}},
      {"show before load",
       Mode::Fill,
       {Step::Initialize, Step::Show},
       {"InitializationComplete", "ShowFailure Android_Rewarded NOT_READY"}},
      {"show while showing",
       Mode::Fill,
       {Step::Initialize, Step::Load, Step::Show, Step::Show},
       {"InitializationComplete", "Loaded Android_Rewarded", "ShowStart Android_Rewarded",
        "ShowFailure Android_Rewarded ALREADY_SHOWING"}},
  };
  for (const Case& c : cases) {
    ::Test::AdsTestScene world;
    auto* network = world.scene().CreateGameObject("Network")->AddComponent<Engine::SimulatedAdNetwork>();
    network->simulation = {c.mode, 0.25f, 5.0f};
    auto* recorder = world.scene().CreateGameObject("Recorder")->AddComponent<AdRecorder>();
    Calls got;
    recorder->sink = &got;
    // Asked before Initialize, so support has to be known without any request.
    EXPECT_EQ(network->isSupported(), c.mode != Mode::Unsupported) << c.name;
    for (Step step : c.steps) {
      if (step == Step::Initialize) network->Initialize("game-1", false, recorder);
      if (step == Step::Load) network->Load(REWARDED, recorder);
      if (step == Step::Show) network->Show(REWARDED, recorder);
      // Longer than the latency of 0.25 s, so a step is answered before the next one begins.
      world.Seconds(0.3);
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(SimulatedAdNetwork, AListenerDestroyedWhileItsRequestRunsIsNotCalled) {
  Make({Mode::Fill, 0.5f, 5.0f});
  network->Initialize("game-1", false, recorder);
  // The recorder is freed at the end of the next frame, long before the 0.5 s are over. The
  // request still completes for the network itself, only without a callback.
  world.scene().Destroy(recorder->gameObject());
  world.Seconds(1);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(network->isInitialized());
}

TEST_F(SimulatedAdNetwork, SwitchedOffDuringAnAdItDropsTheAdUnreportedAndCanShowAgainLater) {
  Make({Mode::Fill, 0.5f, 2.0f});
  InitializeAndLoad(REWARDED);
  network->Show(REWARDED, recorder);
  AwaitRequest();
  calls.clear();
  network->enabled(false);
  // Longer than the 2 s of the ad, so a countdown that kept running would have reported its
  // completion.
  world.Seconds(3);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(network->isShowing());
  EXPECT_EQ(world.scene().Find("AdOverlay"), nullptr);

  network->enabled(true);
  // Needs no new Initialize or Load, since both outlast being switched off. Latency and ad take
  // 0.5 + 2 = 2.5 s, just inside the 2.6 s below.
  network->Show(REWARDED, recorder);
  world.Seconds(2.6);
  EXPECT_EQ(calls, (Calls{"ShowStart Android_Rewarded", "ShowComplete Android_Rewarded COMPLETED"}));
}

// A phone with a notch: 90 pixels at the top are not safe.
class SimulatedAdNetworkBanner : public SimulatedAdNetwork {
 protected:
  // The safe rectangle starts at the bottom left corner, so a height of 2250 out of 2340 leaves
  // its gap at the top.
  SimulatedAdNetworkBanner() : SimulatedAdNetwork({{1080, 2340}, {0, 0, 1080, 2250}, 1.0 / 60.0}) {}

  // Make has to run first, because the callbacks are tied to the recorder. They write to the same
  // list as its other lines, so their order can be compared too.
  AdNetwork::BannerOptions Options() {
    return {{recorder, [this] { calls.push_back("BannerClicked"); }},
            {recorder, [this] { calls.push_back("BannerShown"); }},
            {recorder, [this] { calls.push_back("BannerHidden"); }}};
  }
  // Left, bottom, right and top edge in screen pixels.
  Engine::Rect BannerOnScreen() const {
    // Corners 0 and 2 lie diagonally opposite, at the bottom left and the top right, so two points
    // are enough for the whole rectangle.
    const auto corners = world.FindRect("AdBanner")->GetWorldCorners();
    const Engine::Vector3 lower = Engine::Camera::main()->WorldToScreenPoint(corners[0]);
    const Engine::Vector3 upper = Engine::Camera::main()->WorldToScreenPoint(corners[2]);
    // A Rect holds a corner and a size, so the upper corner is turned into width and height.
    return {lower.x, lower.y, upper.x - lower.x, upper.y - lower.y};
  }
};

TEST_F(SimulatedAdNetworkBanner, ShowsAtTheTopCentreOfTheSafeAreaAndComesBackWithoutANewFill) {
  Make({Mode::Fill, 0.5f, 5.0f});
  network->Initialize("game-1", false, recorder);
  AwaitRequest();
  calls.clear();

  network->SetBannerPosition(AdNetwork::BannerPosition::TopCenter);
  network->ShowBanner("Android_Banner", Options());
  EXPECT_FALSE(network->isBannerVisible()) << "the banner needs a fill first";
  AwaitRequest();
  ASSERT_TRUE(network->isBannerVisible());
  EXPECT_EQ(calls, Calls{"BannerShown"});
  const Engine::Rect onScreen = BannerOnScreen();
  // The banner's top touches the safe area at 2250, not the screen's edge at 2340, and its centre
  // is at 1080 / 2 = 540.
  EXPECT_NEAR(onScreen.yMax(), 2250, 0.5);
  EXPECT_NEAR(onScreen.center().x, 540, 0.5);
  EXPECT_NEAR(onScreen.width, 960, 0.5);
  EXPECT_NEAR(onScreen.height, 150, 0.5);

  world.Tap(*world.FindRect("AdBanner"));
  // With false the banner is only hidden and keeps its fill, so the next ShowBanner makes it
  // visible within the call, with no latency to wait for.
  network->HideBanner(false);
  EXPECT_FALSE(network->isBannerVisible());
  network->ShowBanner("Android_Banner", Options());
  EXPECT_TRUE(network->isBannerVisible()) << "a hidden banner needs no new fill";
  EXPECT_EQ(calls, (Calls{"BannerShown", "BannerClicked", "BannerHidden", "BannerShown"}));
  EXPECT_EQ(network->requests(),
            (Calls{"Initialize game-1 testMode=false", "SetBannerPosition TOP_CENTER", "ShowBanner Android_Banner",
                   "HideBanner destroy=false", "ShowBanner Android_Banner"}));
}

TEST_F(SimulatedAdNetworkBanner, DestroyedWhileItsBannerShowsItTakesTheBannerWithIt) {
  Make({Mode::Fill, 0.5f, 5.0f});
  network->Initialize("game-1", false, recorder);
  AwaitRequest();
  network->ShowBanner("Android_Banner", Options());
  AwaitRequest();
  ASSERT_TRUE(network->isBannerVisible());
  // Held as a Ref taken while the canvas is still there, so that its being freed can be seen
  // afterwards.
  Engine::Ref<Engine::GameObject> canvas = world.scene().Find("AdNetworkCanvas");
  ASSERT_TRUE(canvas);

  world.scene().Destroy(network->gameObject());
  world.Seconds(0.1);
  EXPECT_FALSE(canvas) << "its canvas is destroyed with it";
  EXPECT_EQ(world.scene().Find("AdBanner"), nullptr);
  // Find skips inactive objects, so the roots are walked as well to catch a canvas that was merely
  // switched off.
  for (const Engine::GameObject* root : world.scene().roots()) EXPECT_NE(root->name(), "AdNetworkCanvas");
  EXPECT_EQ(AdNetwork::current(), nullptr);
}

TEST_F(SimulatedAdNetworkBanner, WithoutAFillNoBannerAppears) {
  Make({Mode::NoFill, 0.5f, 5.0f});
  network->Initialize("game-1", false, recorder);
  AwaitRequest();
  network->ShowBanner("Android_Banner", Options());
  // Four times the latency, so the answer has certainly arrived.
  world.Seconds(2);
  EXPECT_FALSE(network->isBannerVisible());
  // No banner callback tells of the lack of a fill; the log line below is where it shows, and it
  // appears just once.
  EXPECT_EQ(calls, Calls{"InitializationComplete"});
  EXPECT_EQ(world.log().Count("Simulated banner 'Android_Banner' is not shown: no fill"), 1);
}

}  // namespace
