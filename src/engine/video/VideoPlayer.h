#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/Callback.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/video/VideoDecoder.h"

namespace Engine {

// The platform's full-screen video: one video at a time (per Application) over the whole screen, letterboxed on a
// grey background, with its sound and without controls. A touch or a key ends it. It lies over the
// game, which goes on underneath but gets no touches until every finger that was down has lifted,
// so the screen shown before is there again when it ends.
//
// Pictures are shown by the video's own clock: the sound device's position while its sound plays,
// game time otherwise (headless, or a video without sound). The frame loop calls Update after
// reading input; renderers draw frame() over the scene while isShowing().
class VideoPlayer {
 public:
  static constexpr Color BACKGROUND{0.125f, 0.125f, 0.125f, 1};

  // Plays `file` (a path under the asset folder, or an absolute one). `onComplete` runs on the main
  // thread once the video has ended, was ended by the player, or cannot be played, unless its
  // `receiver` has been destroyed by then; a missing file completes at once, one that does not
  // decode in the frame its worker finds out. Either logs one line. Without `sound` the video
  // plays silent: its sound is not even decoded. A video already playing is ended first, and its
  // own callback run.
  static void Play(const std::filesystem::path& file, const Object* receiver, std::function<void()> onComplete,
                   bool sound = true);
  static bool isPlaying();
  // True once the video has a picture to show or its decoder has opened it: before that nothing is
  // drawn, so a file that turns out to be damaged never flashes the screen.
  static bool isShowing();
  // Ends the video as a touch does.
  static void Stop();

  // The frame loop's step: ends the video on a touch or key, advances its clock by `deltaTime`,
  // picks the picture that is due and hides the touches from the game.
  static void Update(double deltaTime);

  // The picture to show now, or null before the first one.
  static const VideoFrame* frame();
  // Seconds of the video played.
  static double time();
  // The decoder of the video playing, for tests and benchmarks.
  static const VideoDecoder* decoder();

  // Whether Update waits for the picture that is due, however long the worker takes. Headless runs
  // do, so every frame they draw is the same on any machine; a window never does.
  static void WaitForPictures(bool wait);
};

}  // namespace Engine
