/*
 * Checks how long an Application can go without running frames, and that skipping this time does
 * not lose what was due. IdleFor() gives the nearest due time among waiting routines and the
 * components' own answers, 0 while something needs each frame, and infinity when nothing is due.
 * Frames last 0.1 s here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/tween/Tween.h"

using namespace Engine;

namespace {

class Waiter : public Component {
 public:
  std::vector<std::string> woke;
  // Infinity asks for no frame, which leaves the answer to routines, tweens and touches until a
  // test sets a limit.
  double busyFor = std::numeric_limits<double>::infinity();
  double IdleFor() const override { return busyFor; }
  Routine After(double seconds, std::string name) {
    co_await WaitForSeconds{static_cast<float>(seconds)};
    woke.push_back(name);
  }
  Routine EveryFrame() {
    for (;;) co_await NextFrame{};
  }
};

class Idle : public ::testing::Test {
 protected:
  HeadlessBackend backend{{{1080, 1920}, {}, 0.1}};
  Application app{backend};
  Waiter* waiter = app.scene().CreateGameObject("Waiter")->AddComponent<Waiter>();
};

TEST_F(Idle, TheSceneIsIdleUntilItsNextRoutineIsDueAndNotWhileAnythingNeedsFrames) {
  app.RunFrames(1);
  EXPECT_TRUE(std::isinf(app.IdleFor())) << "nothing is due";
  waiter->StartCoroutine(waiter->After(2, "late"));
  waiter->StartCoroutine(waiter->After(0.5, "soon"));
  app.RunFrames(1);
  EXPECT_NEAR(app.IdleFor(), 0.4, 1e-6) << "the sooner of the two, a frame of 0.1 s later";
  waiter->busyFor = 0.25;
  EXPECT_NEAR(app.IdleFor(), 0.25, 1e-6) << "a component's own";
  waiter->busyFor = std::numeric_limits<double>::infinity();

  // Each of these needs every frame.
  Coroutine frames = waiter->StartCoroutine(waiter->EveryFrame());
  EXPECT_EQ(app.IdleFor(), 0) << "a routine waiting for a frame";
  waiter->StopCoroutine(frames);
  app.RunFrames(1);
  Tweens::DOLocalMoveX(waiter->transform(), 5, 1);
  EXPECT_EQ(app.IdleFor(), 0) << "a tween";
  // Runs past the end of the one-second tween. The routine called late is still waiting, so the
  // answer is a time above 0 again.
  app.RunSeconds(1.1);
  EXPECT_GT(app.IdleFor(), 0);
  Input::Push(0, TouchAction::Down, {10, 10});
  app.RunFrames(1);
  EXPECT_EQ(app.IdleFor(), 0) << "a touch held";
  Input::Push(0, TouchAction::Up, {10, 10});
  app.RunFrames(2);
  EXPECT_GT(app.IdleFor(), 0);
}

TEST_F(Idle, TimeSkippedWhileIdleBringsWhatWasDueInTheNextFrame) {
  waiter->StartCoroutine(waiter->After(30, "due"));
  app.RunFrames(1);
  const double idle = app.IdleFor();
  // One frame of 0.1 s has already passed of the 30 s.
  ASSERT_NEAR(idle, 29.9, 1e-6);
  const double before = Time::timeAsDouble();
  // Moves the clock without resuming anything; the routine wakes in the frame that follows.
  app.SkipIdleTime(idle);
  EXPECT_NEAR(Time::timeAsDouble(), before + idle, 1e-9);
  EXPECT_TRUE(waiter->woke.empty());
  app.RunFrames(1);
  EXPECT_EQ(waiter->woke, std::vector<std::string>{"due"});
}

}  // namespace
