/*
 * Checks when coroutines of a component resume and what ends them. The routines of Runner write
 * the frame numbers they wake on to a global list, and a Guard inside some of them records when
 * the coroutine's own frame is destroyed. The tests start a routine, run frames of 0.1 s and
 * compare that list and the scene's routine count.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/backends/headless/HeadlessBackend.h"

using namespace Engine;

namespace {

// Global, so a Guard destroyed while the fixture's Application is torn down still has a list to
// write to. SetUp empties it for the next test.
std::vector<std::string> events;

// Lives as a local of a coroutine, so its destructor runs when the routine finishes or when the
// suspended coroutine is destroyed.
struct Guard {
  std::string name;
  ~Guard() { events.push_back(name + " destroyed"); }
};

class Runner : public Component {
 public:
  Routine Timed() {
    Guard guard{"Timed"};
    events.push_back(fmt::format("start at frame {}", Time::frameCount()));
    co_await WaitForSeconds{0.5f};
    events.push_back(fmt::format("0.5 s at frame {}", Time::frameCount()));
    co_await NextFrame{};
    events.push_back(fmt::format("next frame {}", Time::frameCount()));
    co_await EndOfFrame{};
    events.push_back(fmt::format("end of frame {}", Time::frameCount()));
  }
  Routine Forever() {
    Guard guard{"Forever"};
    for (;;) co_await NextFrame{};
  }
  // Takes a pointer so that the test can change the condition while the routine waits; the flag
  // must outlive the wait.
  Routine Until(const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    events.push_back(fmt::format("until at frame {}", Time::frameCount()));
  }
  Routine StopsItself() {
    events.push_back("stops itself");
    // Stops the routine while its body is still executing. The body goes on to the next co_await,
    // suspends there and is never resumed.
    StopAllCoroutines();
    co_await NextFrame{};
    events.push_back("must not run");
  }
};

class Routines : public ::testing::Test {
 protected:
  void SetUp() override { events.clear(); }
  HeadlessBackend backend{{{1080, 1920}, {}, 0.1}};
  Application app{backend};
  Runner* runner = app.scene().CreateGameObject("Runner")->AddComponent<Runner>();
};

}  // namespace

TEST_F(Routines, WaitsResumeOnTheFramesTheyName) {
  app.RunFrame();  // frame 1, time 0.1
  // The body runs at once up to its first wait, hence the start at frame 1. From 0.1 s, half a
  // second ends at 0.6 s, which is frame 6. The end of frame wait does not advance the count, so 7
  // appears twice.
  runner->StartCoroutine(runner->Timed());
  app.RunFrames(8);
  EXPECT_EQ(events, (std::vector<std::string>{"start at frame 1", "0.5 s at frame 6", "next frame 7", "end of frame 7",
                                              "Timed destroyed"}));
  EXPECT_EQ(app.scene().routineCount(), 0);
}

TEST_F(Routines, WaitUntilPollsOncePerFrame) {
  bool flag = false;
  runner->StartCoroutine(runner->Until(&flag));
  app.RunFrames(3);
  flag = true;
  app.RunFrame();
  EXPECT_EQ(events, std::vector<std::string>{"until at frame 4"});
}

TEST_F(Routines, DeactivationStopsAndDestructionKillsRoutines) {
  runner->StartCoroutine(runner->Forever());
  app.RunFrames(2);
  runner->gameObject()->SetActive(false);
  // No frame has run since the deactivation, so the coroutine is destroyed inside SetActive.
  // Destroying the object, as below, takes effect with the next frame.
  EXPECT_EQ(events, std::vector<std::string>{"Forever destroyed"});
  runner->gameObject()->SetActive(true);
  app.RunFrame();
  EXPECT_EQ(app.scene().routineCount(), 0) << "a stopped routine does not come back on reactivation";

  events.clear();
  runner->StartCoroutine(runner->Forever());
  app.scene().Destroy(runner->gameObject());
  app.RunFrame();
  EXPECT_EQ(events, std::vector<std::string>{"Forever destroyed"});
}

TEST_F(Routines, ARoutineMayStopItselfAndAnInactiveObjectCannotStartOne) {
  runner->StartCoroutine(runner->StopsItself());
  app.RunFrames(2);
  EXPECT_EQ(events, std::vector<std::string>{"stops itself"});

  LogCapture log;
  runner->gameObject()->SetActive(false);
  EXPECT_FALSE(runner->StartCoroutine(runner->Forever()));
  EXPECT_EQ(log.Count("inactive"), 1);
  EXPECT_EQ(app.scene().routineCount(), 0);
}
