/*
 * Checks that the layout's safe area leaves room for the ad banner as well as for the screen's own
 * unsafe edge. The ad controller gives the strip's height, SafeAreaController passes it on as the
 * safe area's delegate, and SafeArea turns the result into anchors.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "game/ads/AdsController.h"
#include "game/ads/SafeAreaController.h"
#include "support/EventBusScene.h"
#include "zv/utility/SafeArea.h"

namespace {

using Engine::LogLevel;
using Engine::LogLine;

// A 1080 x 2340 phone with 90 unsafe pixels at the top, the game's UI root under its canvas.
struct SafeAreaWorld {
  // All objects are made within one build, and the controller's safeArea field is set before
  // EndBuild. The safe area gets no delegate here: the controller has to register itself.
  SafeAreaWorld() {
    world.scene().BeginBuild();
    world.scene().CreateGameObject("Network")->AddComponent<Engine::SimulatedAdNetwork>();
    ads = world.scene().CreateGameObject("AdsController")->AddComponent<AdsController>();
    Engine::GameObject* root = world.scene().CreateUIObject("SafeArea", world.canvas());
    root->rectTransform()->Stretch();
    area = root->AddComponent<ZV::Utility::SafeArea>();
    controller = world.scene().CreateGameObject("SafeAreaController")->AddComponent<SafeAreaController>();
    controller->safeArea = area;
    world.scene().EndBuild();
  }

  ::Test::EventBusScene world{{{1080, 2340}, {0, 0, 1080, 2250}, 1.0 / 60.0}};
  AdsController* ads = nullptr;
  ZV::Utility::SafeArea* area = nullptr;
  SafeAreaController* controller = nullptr;
};

TEST(SafeAreaController, KeepsTheBannersStripFreeAtTheBottomOfTheSafeArea) {
  SafeAreaWorld w;
  w.world.Frames(2);
  const Engine::RectTransform* rect = w.area->baseContainer.get();
  EXPECT_FLOAT_EQ(rect->anchorMin.x, 0);
  // Anchors are fractions of the full height, measured from the bottom. The strip lifts the lower
  // edge to 50 / 2340, about 0.021, and the 90 unsafe pixels bring the upper edge down to 2250 /
  // 2340, about 0.962.
  EXPECT_FLOAT_EQ(rect->anchorMin.y, 50.0f / 2340);
  EXPECT_FLOAT_EQ(rect->anchorMax.x, 1);
  EXPECT_FLOAT_EQ(rect->anchorMax.y, 2250.0f / 2340);
  EXPECT_EQ(w.area->dg(), w.controller);
  const LogLine applied{LogLevel::Info,
                        "New safe area applied to SafeArea: x=0, y=0, w=1080, h=2250 on full extents w=1080, h=2340"};
  // The safe area woke before its delegate, so the strip came with the second application.
  EXPECT_EQ(w.world.log().Count(applied.text), 2);
  EXPECT_EQ(w.world.log().Count("SafeArea delegate is not set"), 0);
}

TEST(SafeAreaController, AnswersForTheAdController) {
  SafeAreaWorld w;
  EXPECT_TRUE(w.controller->IsAdAvailable());
  EXPECT_FALSE(w.controller->IsBannerTop());
  EXPECT_EQ(w.controller->GetAdHeight(), 50.0f);
  w.world.log().Clear();
  w.ads->adProvider = AdsController::AdProvider::None;
  // The height is worked out at each call, so dropping the provider gives the strip back at once
  // and logs one error.
  EXPECT_EQ(w.controller->GetAdHeight(), 0.0f);
  EXPECT_EQ(w.world.log().lines(), (std::vector<LogLine>{{LogLevel::Error, "Ad provider is not set!"}}));
}

}  // namespace
