#pragma once

namespace Engine {

// Game time, advanced by the frame loop. During FixedUpdate, deltaTime reads the fixed step.
struct Time {
  static inline float deltaTime = 0;
  static inline float fixedDeltaTime = 0.02f;
  static inline float time = 0;
  // The same clock kept in double precision, so long runs wake routines on the right frame.
  static inline double timeAsDouble = 0;
  static inline long frameCount = 0;
  // A longer frame (a stall, a debugger stop) is clamped to this many seconds of game time.
  static inline float maximumDeltaTime = 1.0f / 3.0f;

  static void Reset() {
    deltaTime = 0;
    time = 0;
    timeAsDouble = 0;
    frameCount = 0;
  }
};

}  // namespace Engine
