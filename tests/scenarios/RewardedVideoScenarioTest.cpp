#include <gtest/gtest.h>

#include "app/CameraAndCanvas.h"
#include "app/SafeAreaAndAds.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "game/Constants.h"
#include "game/ads/AdsController.h"
#include "support/EventBusScene.h"
#include "zv/events/EventManager.h"

namespace {

// Counts the rewards as a screen granting a prize would.
class RewardCounter : public Engine::Component {
 public:
  int rewards = 0;
  void Reward() { ++rewards; }

 protected:
  void Awake() override {
    ZV::Events::EventManager::StartListening(GameEvent::REWARD_VIDEO_WATCHED, {this, &RewardCounter::Reward});
  }
};

constexpr double LATENCY = 0.5;
constexpr double AD_LENGTH = 5;

// The ads part of the game's scene, as the app builds it, on a phone with a notch.
struct Game {
  Game() {
    world.scene().BeginBuild();
    BuildSafeArea(world.scene(), world.canvas());
    counter = world.scene().CreateGameObject("RewardCounter")->AddComponent<RewardCounter>();
    BuildAds(world.scene(), {Engine::Camera::main(), world.canvas()},
             Engine::AdSimulation{Engine::AdSimulation::Mode::Fill, static_cast<float>(LATENCY),
                                  static_cast<float>(AD_LENGTH)});
    world.scene().EndBuild();
    network = world.scene().FindObjectOfType<Engine::SimulatedAdNetwork>();
    world.Seconds(3 * LATENCY);
  }
  // The menu's video button: it asks for a video without looking whether one is ready.
  void TapVideoButton() {
    AdsController::Instance()->showRewardAdd();
    world.Seconds(LATENCY + 0.05);
  }

  ::Test::EventBusScene world{{{1080, 2340}, {0, 0, 1080, 2250}, 1.0 / 60.0}};
  RewardCounter* counter = nullptr;
  Engine::SimulatedAdNetwork* network = nullptr;
};

TEST(RewardedVideo, EachVideoWatchedToTheEndRewardsOnceAndASkippedOneNever) {
  Game game;
  ASSERT_TRUE(AdsController::Instance()->isRewardVideoReady());
  ASSERT_TRUE(game.network->isBannerVisible());

  game.TapVideoButton();
  ASSERT_TRUE(game.network->isShowing());
  game.world.Seconds(AD_LENGTH - 1);
  EXPECT_EQ(game.counter->rewards, 0) << "no reward before the end of the video";
  game.world.Seconds(1.1);
  EXPECT_FALSE(game.network->isShowing());
  EXPECT_EQ(game.counter->rewards, 1);

  // The same placement, shown again without a new load: a second reward in one launch.
  game.TapVideoButton();
  game.world.Seconds(AD_LENGTH + 0.1);
  EXPECT_EQ(game.counter->rewards, 2);

  // Closed halfway: skipped, no reward, now or later.
  game.TapVideoButton();
  game.world.Seconds(AD_LENGTH / 2);
  game.world.Tap(*game.world.FindRect("AdClose"));
  game.world.Seconds(AD_LENGTH * 2);
  EXPECT_FALSE(game.network->isShowing());
  EXPECT_EQ(game.counter->rewards, 2);

  // An interstitial watched to the end is no reward either.
  AdsController::Instance()->CheckForInterstitial(1);
  game.world.Seconds(LATENCY + 0.05);
  ASSERT_TRUE(game.network->isShowing());
  game.world.Seconds(AD_LENGTH + 0.1);
  EXPECT_EQ(game.counter->rewards, 2);

  EXPECT_EQ(game.world.log().Count("Simulated Ads Rewarded Ad Completed"), 2);
  EXPECT_EQ(game.world.log().Count("Ad provider is not set!"), 0);
  EXPECT_TRUE(game.network->isBannerVisible());
}

}  // namespace
