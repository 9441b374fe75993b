#pragma once

#include <chrono>
#include <functional>

namespace Engine {
class Application;
}

namespace Test {

// Runs frames in real time, a millisecond apart, until `done`: for answers that come from another
// thread or over a socket. False if `limit` passed first.
bool RunInRealTimeUntil(Engine::Application& app, const std::function<bool()>& done,
                        std::chrono::milliseconds limit = std::chrono::seconds(15));

}  // namespace Test
