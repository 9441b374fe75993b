/*
 * Checks the easing curves at known points, then runs tweens over simulated frames to see when
 * they start, what they write to their target and when they report completion. A frame lasts 0.1
 * s, so a tween of one second takes ten frames and expected values can be worked out by hand.
 * Tweens are started through static calls and advance as the application runs frames. Their
 * callbacks append to the fixture's event list, which shows both order and absence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

using namespace Engine;

namespace {

// Frames of a tenth of a second, so times read as frame counts.
class Tweening : public ::testing::Test {
 protected:
  // Screen size, a safe area left at its default, and the seconds per frame. The application is
  // built on the backend, so the backend comes first.
  HeadlessBackend backend{{{1080, 1920}, {}, 0.1}};
  Application app{backend};
  Transform* box = app.scene().CreateGameObject("Box")->transform();
  std::vector<std::string> events;
};

}  // namespace

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndHaveTheirShape) {
  for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                    Ease::InOutCubic, Ease::OutBack}) {
    // Compared exactly, not nearly: a curve that ended just beside 1 would leave a tween just
    // beside its target.
    EXPECT_EQ(Evaluate(ease, 0), 0);
    EXPECT_EQ(Evaluate(ease, 1), 1);
  }
  EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutCubic, 0.5f), 0.5f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1) << "overshoots before settling";

  // Inside each curve, away from the points where most wrong formulas still agree.
  const struct {
    Ease ease;
    float t, value;
  } points[] = {
      {Ease::InQuad, 0.75f, 0.5625f},     {Ease::OutQuad, 0.25f, 0.4375f},    {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.75f, 0.421875f},  {Ease::OutCubic, 0.25f, 0.578125f},
      {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::OutBack, 0.25f, 0.8174097f},
      {Ease::OutBack, 0.75f, 1.0641366f},
  };
  // For example, OutCubic at 0.25 is 1 - 0.75^3 = 0.578125, and InOutQuad at 0.75 is 1 - 2 *
  // 0.25^2 = 0.875.
  for (const auto& point : points) {
    SCOPED_TRACE(static_cast<int>(point.ease));
    EXPECT_NEAR(Evaluate(point.ease, point.t), point.value, 1e-6f) << "at " << point.t;
  }
}

TEST_F(Tweening, AMoveTakesItsStartWhenItsDelayEndsAndLandsExactly) {
  Tweens::DOLocalMove(box, {10, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete(box, [&] {
    events.push_back("done");
  });
  app.RunFrames(2);
  box->localPosition({2, 0, 0});  // moved before the delay ends: the tween starts from here
  app.RunFrames(3);               // 0.5 s: starts
  EXPECT_FLOAT_EQ(box->localPosition().x, 2);
  // Five of the ten frames have passed since the start, so x is half way from 2 to 10, which is 6.
  // Had the tween taken its start when it was created, x would be 5.
  app.RunFrames(5);
  EXPECT_FLOAT_EQ(box->localPosition().x, 6);
  EXPECT_TRUE(events.empty());
  // Brings the total to 15 frames, the 0.5 s of delay plus the 1 s of movement.
  app.RunFrames(5);
  EXPECT_EQ(box->localPosition(), (Vector3{10, 0, 0}));
  EXPECT_EQ(events, std::vector<std::string>{"done"});
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Tweening, TheDefaultEaseIsOutQuadAndRotationCountsWholeTurns) {
  Tweens::DORotateZ(box, 720, 1);
  app.RunFrames(5);  // half way
  // No ease is set. OutQuad at half time gives 1 - 0.5^2 = 0.75, where a linear tween would give
  // 0.5.
  EXPECT_FLOAT_EQ(box->localRotationZ(), 720 * 0.75f);
  app.RunFrames(5);
  // Two whole turns stay 720 and are not wrapped to 0.
  EXPECT_EQ(box->localRotationZ(), 720);
}

TEST_F(Tweening, APunchSwingsAndEndsOnTheStartingScale) {
  Tweens::DOPunchScale(box, {1, 1, 0}, 1, 2, 0);
  std::vector<float> scales;
  // One frame more than the punch lasts, so the samples also cover the moment after it has ended.
  for (int i = 0; i < 11; ++i) {
    app.RunFrame();
    scales.push_back(box->localScale().x);
  }
  EXPECT_GT(*std::max_element(scales.begin(), scales.end()), 1.3f);
  EXPECT_GE(*std::min_element(scales.begin(), scales.end()), 1) << "no elasticity: never below the start";
  EXPECT_EQ(box->localScale(), (Vector3{1, 1, 1}));
}

TEST_F(Tweening, FadesCountsAndSequencesRunInOrder) {
  auto* image = app.scene().CreateUIObject("Image")->AddComponent<Image>();
  std::vector<int> counted;
  // The steps run end to end: the fade up to 0.5 s, the callback at that point, the pause up to
  // 0.8 s and the count up to 1.2 s. The 15 frames below last 1.5 s.
  Sequence(image)
      .Append(
          Tweens::DOFade(image, 0, 0.5f).SetEase(Ease::Linear).OnComplete(image, [&] { events.push_back("faded"); }))
      .AppendCallback(image, [&] { events.push_back("callback"); })
      .AppendInterval(0.3f)
      .Append(Tweens::DOInt(image, 0, 4, 0.4f, [&](int value) { counted.push_back(value); }).SetEase(Ease::Linear))
      .OnComplete(image, [&] { events.push_back("sequence"); });
  app.RunFrames(3);
  // After 0.3 of 0.5 s the fade has done 0.6 of its way from 1 to 0.
  EXPECT_FLOAT_EQ(image->color.a, 0.4f);
  app.RunFrames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"faded", "callback"}));
  EXPECT_EQ(Tweens::ActiveCount(), 1) << "the appended tweens run inside the sequence";
  app.RunFrames(10);
  EXPECT_EQ(events, (std::vector<std::string>{"faded", "callback", "sequence"}));
  // The count takes four frames and gains 1 in each; with the 0 at its start that makes five
  // values, none reported twice.
  EXPECT_EQ(counted, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(Tweening, ATweenDiesWithItsTargetAndKillCanComplete) {
  Tween move = Tweens::DOLocalMoveX(box, 5, 1).OnComplete(box, [&] { events.push_back("moved"); });
  app.scene().Destroy(box->gameObject());
  // Twice the tween's duration, so it would have completed by now had it lived on.
  app.RunFrames(20);
  EXPECT_FALSE(move.IsActive());
  EXPECT_TRUE(events.empty()) << "a destroyed target never completes";

  Transform* other = app.scene().CreateGameObject("Other")->transform();
  Tween rise = Tweens::DOLocalMoveY(other, 3, 1).OnComplete(other, [&] { events.push_back("risen"); });
  app.RunFrames(2);
  // With true, the kill writes the end value and runs OnComplete within the call, so the checks
  // need no further frame.
  rise.Kill(true);
  EXPECT_EQ(other->localPosition().y, 3);
  EXPECT_EQ(events, std::vector<std::string>{"risen"});
  Tween stop = Tweens::DOLocalMoveY(other, 9, 1).OnComplete(other, [&] { events.push_back("never"); });
  // A plain kill leaves y where it is and drops the callback, however many frames follow.
  stop.Kill();
  app.RunFrames(20);
  EXPECT_EQ(other->localPosition().y, 3);
  EXPECT_EQ(events.size(), 1u);
}
