#pragma once

namespace Engine {

// Game time of the running Application, advanced by the frame loop. During FixedUpdate, deltaTime
// reads the fixed step.
struct Time {
  static float deltaTime();
  static float fixedDeltaTime();
  static float time();
  // The same clock kept in double precision, so long runs wake routines on the right frame.
  static double timeAsDouble();
  static long frameCount();
  // A longer frame (a stall, a debugger stop) is clamped to this many seconds of game time.
  static float maximumDeltaTime();
};

}  // namespace Engine
