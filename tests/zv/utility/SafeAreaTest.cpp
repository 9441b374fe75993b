/*
 * Checks how a safe area component fits its container to the screen, and when it does so again.
 * The fixture provides a simulated phone screen, a stretched safe area and a delegate that reports
 * an ad strip. Each test reads the results from the container's anchors, the log and the
 * delegate's count of height questions. The order of creation matters within a build, since it
 * decides whether the delegate or the safe area wakes first.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "support/EventBusScene.h"
#include "zv/utility/SafeArea.h"

namespace {

using Engine::LogLevel;
using Engine::LogLine;
using Engine::Vector2;
using Lines = std::vector<LogLine>;

// Answers as the game's controller does, with a strip whose edge the test picks, and counts the
// questions asked.
class StripDelegate : public Engine::Component, public ZV::Utility::SafeAreaDelegate {
 public:
  // Must be set before this component wakes, or Awake registers nothing and the owner has to call
  // dg itself.
  Engine::Ref<ZV::Utility::SafeArea> safeArea;
  bool bannerTop = false;
  float height = 50;
  // Tells how often a fit took the strip into account, which the log lines alone do not show.
  int heightQuestions = 0;

  bool IsAdAvailable() override { return true; }
  float GetAdHeight() override {
    ++heightQuestions;
    return height;
  }
  bool IsBannerTop() override { return bannerTop; }

 protected:
  void Awake() override {
    if (safeArea) safeArea->dg(this);
  }
};

LogLine Applied(const char* values) {
  return {LogLevel::Info, std::string("New safe area applied to SafeArea: ") + values};
}

// A 1080 x 2340 phone whose top 90 pixels hold a notch.
class SafeArea : public ::testing::Test {
 protected:
  // The safe area's y counts from the bottom: it starts at 0 and is 2250 high, so the 90 pixels
  // missing from 2340 lie at the top.
  SafeArea() : world({{1080, 2340}, {0, 0, 1080, 2250}, 1.0 / 60.0}) {}

  ZV::Utility::SafeArea* MakeSafeArea() {
    Engine::GameObject* object = world.scene().CreateUIObject("SafeArea", world.canvas());
    object->rectTransform()->Stretch();
    return object->AddComponent<ZV::Utility::SafeArea>();
  }
  // With a null area the caller must fill in safeArea before EndBuild, because the delegate
  // registers itself on waking.
  StripDelegate* MakeDelegate(ZV::Utility::SafeArea* area) {
    auto* delegate = world.scene().CreateGameObject("Delegate")->AddComponent<StripDelegate>();
    delegate->safeArea = area;
    // Outside a build the delegate woke before it knew its safe area.
    if (!world.scene().building() && area) area->dg(delegate);
    return delegate;
  }
  // Anchors are shares of the screen from 0 to 1. The null check leaves only this helper, not the
  // test that called it.
  static void ExpectAnchors(const ZV::Utility::SafeArea* area, Vector2 lower, Vector2 upper) {
    const Engine::RectTransform* rect = area->baseContainer.get();
    ASSERT_NE(rect, nullptr);
    EXPECT_FLOAT_EQ(rect->anchorMin.x, lower.x);
    EXPECT_FLOAT_EQ(rect->anchorMin.y, lower.y);
    EXPECT_FLOAT_EQ(rect->anchorMax.x, upper.x);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, upper.y);
  }

  ::Test::EventBusScene world;
};

TEST_F(SafeArea, TheStripIsTakenOffTheEdgeTheDelegateNamesButTheLogShowsTheSafeAreaAsReceived) {
  for (const bool top : {false, true}) {
    world.scene().BeginBuild();
    ZV::Utility::SafeArea* area = MakeSafeArea();
    StripDelegate* delegate = MakeDelegate(area);
    // Set while the build is still open, so the delegate already names the right edge when it
    // wakes.
    delegate->bannerTop = top;
    world.scene().EndBuild();
    world.log().Clear();
    world.Frames(1);

    if (top) {
      // The strip comes off below the notch: 2250 - 50 = 2200 of 2340, about 0.94, while the
      // bottom stays at 0.
      ExpectAnchors(area, {0, 0}, {1, 2200.0f / 2340});
    } else {
      // The strip lifts the bottom to 50 of 2340, about 0.021, and the top stays under the notch
      // at 2250.
      ExpectAnchors(area, {0, 50.0f / 2340}, {1, 2250.0f / 2340});
    }
    EXPECT_TRUE(area->isDelegateSet);
    // The remembered area is the one received, without the strip taken off.
    EXPECT_EQ(area->LastSafeArea, (Engine::Rect{0, 0, 1080, 2250}));
    // Both go before the next round, which builds its own pair in the same scene.
    world.scene().Destroy(area->gameObject());
    world.scene().Destroy(delegate->gameObject());
  }
}

TEST_F(SafeArea, ADelegatePresentAtCreationMakesOneApplicationAndAnUnchangedAreaNoMore) {
  // The delegate is created first, so it is set before the safe area wakes.
  world.scene().BeginBuild();
  // There is no safe area to hand over yet; it is linked by hand below, before EndBuild wakes the
  // two.
  StripDelegate* delegate = MakeDelegate(nullptr);
  ZV::Utility::SafeArea* area = MakeSafeArea();
  delegate->safeArea = area;
  world.scene().EndBuild();
  world.Frames(30);

  // Comparing the whole log after 30 frames shows a single fit, and no complaint about a missing
  // delegate.
  EXPECT_EQ(world.log().lines(), Lines{Applied("x=0, y=0, w=1080, h=2250 on full extents w=1080, h=2340")});
  EXPECT_EQ(delegate->heightQuestions, 1);
  ExpectAnchors(area, {0, 50.0f / 2340}, {1, 2250.0f / 2340});
}

TEST_F(SafeArea, ADelegateThatComesLateCausesASecondApplicationOfTheSameArea) {
  world.scene().BeginBuild();
  ZV::Utility::SafeArea* area = MakeSafeArea();
  StripDelegate* delegate = MakeDelegate(area);
  world.scene().EndBuild();
  // The safe area woke first: it fitted the plain area, and the delegate's strip follows on the first frame.
  ExpectAnchors(area, {0, 0}, {1, 2250.0f / 2340});
  EXPECT_FALSE(area->isDelegateSet);
  world.Frames(10);

  const LogLine line = Applied("x=0, y=0, w=1080, h=2250 on full extents w=1080, h=2340");
  EXPECT_EQ(world.log().lines(), (Lines{line, line}));
  ExpectAnchors(area, {0, 50.0f / 2340}, {1, 2250.0f / 2340});
  // Two fits but one question: the first ran before there was a delegate to ask.
  EXPECT_EQ(delegate->heightQuestions, 1);

  // Setting the delegate again is no reason to fit again.
  area->dg(delegate);
  world.Frames(2);
  EXPECT_EQ(world.log().lines().size(), 2u);
}

TEST_F(SafeArea, WithoutADelegateItFollowsThePlainAreaAndSaysSoOnTheFirstFrame) {
  // Made outside a build, so it wakes at once and has no delegate on its first frame.
  ZV::Utility::SafeArea* area = MakeSafeArea();
  world.Frames(5);
  ExpectAnchors(area, {0, 0}, {1, 2250.0f / 2340});
  EXPECT_FALSE(area->isDelegateSet);
  // The fit is logged before the error, and the error comes once in five frames, not once a frame.
  EXPECT_EQ(world.log().lines(), (Lines{Applied("x=0, y=0, w=1080, h=2250 on full extents w=1080, h=2340"),
                                        {LogLevel::Error, "SafeArea delegate is not set"}}));

  // The same area, but now with a delegate: applied again on the next frame.
  world.log().Clear();
  MakeDelegate(area);
  world.Frames(1);
  EXPECT_EQ(world.log().lines(), Lines{Applied("x=0, y=0, w=1080, h=2250 on full extents w=1080, h=2340")});
  ExpectAnchors(area, {0, 50.0f / 2340}, {1, 2250.0f / 2340});
}

TEST_F(SafeArea, WithAdsDisabledAMissingDelegateIsNoError) {
  world.scene().BeginBuild();
  ZV::Utility::SafeArea* area = MakeSafeArea();
  // Switched off before EndBuild, so the component never wakes with ads enabled.
  area->adsEnabled = false;
  world.scene().EndBuild();
  world.Frames(3);
  EXPECT_EQ(world.log().Count("SafeArea delegate is not set"), 0);
}

TEST_F(SafeArea, ARotationOrANewNotchIsAppliedAtTheNextFrame) {
  world.scene().BeginBuild();
  ZV::Utility::SafeArea* area = MakeSafeArea();
  MakeDelegate(area);
  world.scene().EndBuild();
  world.Frames(1);
  world.log().Clear();

  // Turns the phone on its side while the scene runs. Both values change before the next frame, so
  // the fit sees them together.
  world.backend().config().screenSize = {2340, 1080};
  world.backend().config().safeArea = {90, 0, 2160, 1080};
  world.Frames(3);
  EXPECT_EQ(world.log().lines(), Lines{Applied("x=90, y=0, w=2160, h=1080 on full extents w=2340, h=1080")});
  // Across, the area runs from 90 to 90 + 2160 = 2250 of 2340. The strip is still 50 pixels, but
  // now of a height of 1080.
  ExpectAnchors(area, {90.0f / 2340, 50.0f / 1080}, {2250.0f / 2340, 1});
}

}  // namespace
