#pragma once

#include <string>
#include <vector>

namespace Engine {

// What the game says to the system's screen reader, through the running Application's backend (the
// browser page's live region). Every line of the run is recorded for tests.
class ScreenReader {
 public:
  static void Announce(const std::string& text);

  static const std::vector<std::string>& announcements();
};

}  // namespace Engine
