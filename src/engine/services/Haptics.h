#pragma once

#include <vector>

namespace Engine {

// The device's vibration motor, through the running Application's backend: a phone's browser has
// one, a desktop seldom does. Every buzz asked for in the run is recorded for tests, whether or not
// the device could give it.
class Haptics {
 public:
  static bool available();
  static void Vibrate(int milliseconds);

  static const std::vector<int>& vibrations();
};

}  // namespace Engine
