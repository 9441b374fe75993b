/*
 * Drives a scene frame by frame: RunFrame polls the backend, advances the clock, takes the scene
 * through its phases and renders, while RunFrames and RunSeconds repeat it up to a limit or a
 * quit. The clock, screen size and quit flag live in the runtime, which these methods share.
 * Quitting just sets that flag, so a frame under way still finishes and CancelQuit can clear it.
 */
#include "engine/Application.h"

#include <algorithm>
#include <utility>

#include "engine/BackHandler.h"
#include "engine/Input.h"
#include "engine/internal/HttpInternal.h"
#include "engine/internal/Runtime.h"
#include "engine/internal/SceneAccess.h"
#include "engine/video/VideoPlayer.h"

namespace Engine {

using internal::SceneAccess;

namespace {

// Strips all trailing slashes, so an address of nothing but slashes ends up empty. Empty folders
// skip absolute(), since an empty one selects the default.
ApplicationConfig Checked(ApplicationConfig config) {
  while (config.servicesAddress.ends_with('/')) config.servicesAddress.pop_back();
  // A later change of the working folder moves nothing of the run.
  for (std::filesystem::path* folder : {&config.dataDir, &config.configDir, &config.assetRoot})
    if (!folder->empty()) *folder = std::filesystem::absolute(*folder);
  return config;
}

}  // namespace

Application::Application(Backend& backend, ApplicationConfig config)
    : _backend(backend), _runtime(std::make_unique<internal::Runtime>(Checked(std::move(config)))) {
  _runtime->scene = &_scene;
  _runtime->backend = &_backend;
  VideoPlayer::WaitForPictures(_backend.deterministic());
  ReadScreen();
}

// The body runs before any member is destroyed, so the quit step still finds the scene and runtime
// whole.
Application::~Application() { internal::SceneAccess::RunApplicationQuit(_scene); }

bool Application::quitRequested() const { return _runtime->quitRequested; }

void Application::Quit() { internal::Runtime::Get().quitRequested = true; }

void Application::CancelQuit() { _runtime->quitRequested = false; }

double Application::IdleFor() const {
  if (_runtime->quitRequested || Input::touchCount() > 0 || Input::textInputArea() || VideoPlayer::isPlaying())
    return 0;
  return _scene.IdleFor();
}

void Application::SkipIdleTime(double seconds) {
  // Written as a negation so that NaN is turned away along with zero and negatives.
  if (!(seconds > 0)) return;
  internal::TimeState& time = _runtime->time;
  // Only the clock moves; _fixedAccumulator stays as it was, so skipped time brings no burst of
  // fixed steps.
  time.timeAsDouble += seconds;
  time.time = static_cast<float>(time.timeAsDouble);
}

void Application::ReadScreen() {
  const Vector2Int size = _backend.ScreenSize();
  _runtime->screen.width = size.x;
  _runtime->screen.height = size.y;
  _runtime->screen.safeArea = _backend.SafeArea();
}

bool Application::RunFrame() {
  if (_runtime->quitRequested) return false;
  if (!_backend.PollEvents()) {
    _runtime->quitRequested = true;
    return false;
  }
  ReadScreen();
  _runtime->input.BeginFrame();

  internal::TimeState& time = _runtime->time;
  const auto delta = static_cast<float>(std::min(_backend.NextFrameTime(), static_cast<double>(time.maximumDeltaTime)));
  ++time.frameCount;
  SceneAccess::BeginFrame(_scene);
  time.timeAsDouble += delta;
  time.time = static_cast<float>(time.timeAsDouble);

  _fixedAccumulator += delta;
  // Fixed steps read the fixed length as deltaTime; the frame's own is put back after the loop.
  time.deltaTime = time.fixedDeltaTime;
  // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. The small tolerance
  // keeps rounding from delaying a step that is due. The step must be above zero for the loop to
  // end.
  while (_fixedAccumulator + 1e-9 >= time.fixedDeltaTime) {
    _fixedAccumulator -= time.fixedDeltaTime;
    SceneAccess::RunFixedUpdates(_scene);
  }
  time.deltaTime = delta;
  // A video lies over the game and takes its touches before any component reads them.
  VideoPlayer::Update(delta);
  // The back key reaches whatever is open on top, before any component reads this frame's input.
  BackHandler::AnswerBack();

  SceneAccess::RunStarts(_scene);
  SceneAccess::RunUpdates(_scene);
  // Answers that arrived are delivered before the routines that wait for them look.
  internal::DeliverHttp();
  SceneAccess::RunRoutines(_scene);
  SceneAccess::RunTweens(_scene);
  SceneAccess::RunLateUpdates(_scene);
  SceneAccess::RunLayout(_scene);
  _backend.Render(_scene);
  SceneAccess::RunEndOfFrameRoutines(_scene);
  SceneAccess::FlushDestroyed(_scene);
  return !_runtime->quitRequested;
}

void Application::RunFrames(long count) {
  for (long i = 0; i < count && RunFrame(); ++i) {
  }
}

void Application::RunSeconds(double seconds) {
  // A clock within a nanosecond of the end counts as there. Whole frames may overshoot: one second
  // in frames of 0.4 takes three.
  const double end = _runtime->time.timeAsDouble + seconds - 1e-9;
  while (_runtime->time.timeAsDouble < end && RunFrame()) {
  }
}

}  // namespace Engine
