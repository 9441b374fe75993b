/*
 * Drives the app on the calling thread, testing the condition before each frame.
 */
#include "support/RealTime.h"

#include <thread>

#include "engine/Application.h"

namespace Test {

bool RunInRealTimeUntil(Engine::Application& app, const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // Comes after the done() test, so an answer that is already there counts even with a limit of
    // zero.
    if (std::chrono::steady_clock::now() > deadline) return false;
    app.RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace Test
