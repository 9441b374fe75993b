#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/BackgroundWork.h"
#include "engine/GameObject.h"
#include "engine/backends/headless/HeadlessBackend.h"

using namespace Engine;

namespace {

bool Ready(const std::future<bool>& job) { return job.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

// Waits on work that holds until the test lets it go, as a catalogue picture's decoding does.
class Waiter : public Component {
 public:
  std::shared_future<void> release;
  std::shared_ptr<std::promise<void>> started = std::make_shared<std::promise<void>>();
  std::shared_ptr<std::promise<bool>> released = std::make_shared<std::promise<bool>>();

  Routine WaitForWork() {
    std::future<bool> work = RunInBackground([release = release, started = started, released = released] {
      started->set_value();
      // Bounded, so that a frame that does wait for the work is a failure and not a hang.
      const bool let = release.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
      released->set_value(let);
      return let;
    });
    co_await WaitUntil{[&work] { return Ready(work); }};
  }
};

}  // namespace

TEST(BackgroundWork, ResultsAndFailuresComeBackThroughTheFutures) {
  std::vector<std::future<int>> jobs;
  for (int i = 0; i < 10; ++i) jobs.push_back(RunInBackground([i] { return i * i; }));
  std::future<void> done = RunInBackground([] {});
  std::future<int> failing = RunInBackground([]() -> int { throw std::runtime_error("unreadable"); });
  for (int i = 0; i < 10; ++i) EXPECT_EQ(jobs[static_cast<std::size_t>(i)].get(), i * i);
  done.get();
  try {
    failing.get();
    ADD_FAILURE() << "the failure was lost";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "unreadable");
  }
}

TEST(BackgroundWork, ARoutineDestroyedWhileItsWorkRunsEndsItsFrameWithoutWaitingForTheWork) {
  HeadlessBackend backend{{{1080, 1920}, {}, 0.1}};
  Application app{backend};
  auto* waiter = app.scene().CreateGameObject("Waiter")->AddComponent<Waiter>();
  std::promise<void> release;
  waiter->release = release.get_future().share();
  std::future<void> started = waiter->started->get_future();
  std::future<bool> released = waiter->released->get_future();
  waiter->StartCoroutine(waiter->WaitForWork());
  started.wait();
  app.RunFrames(1);
  app.scene().Destroy(waiter->gameObject());
  // The routine and the future it holds go in this frame, while the work still runs.
  app.RunFrames(2);
  release.set_value();
  EXPECT_TRUE(released.get()) << "the frame waited for the work until it gave up";
}
