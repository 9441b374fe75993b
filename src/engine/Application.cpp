#include "engine/Application.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/services/HttpClient.h"
#include "engine/tween/Tween.h"

namespace Engine {

Application::Application(Backend& backend) : _backend(backend) {
  _quitRequested = false;
  Time::Reset();
  Input::Reset();
  detail::ClearTweens();
  _scene.MakeCurrent();
  ReadScreen();
}

Application::~Application() = default;

void Application::ReadScreen() {
  const Vector2Int size = _backend.ScreenSize();
  Screen::width = size.x;
  Screen::height = size.y;
  Screen::safeArea = _backend.SafeArea();
}

bool Application::RunFrame() {
  if (_quitRequested) return false;
  if (!_backend.PollEvents()) {
    _quitRequested = true;
    return false;
  }
  ReadScreen();
  Input::BeginFrame();

  const auto delta = static_cast<float>(std::min(_backend.NextFrameTime(), static_cast<double>(Time::maximumDeltaTime)));
  ++Time::frameCount;
  _scene.BeginFrame();
  Time::timeAsDouble += delta;
  Time::time = static_cast<float>(Time::timeAsDouble);

  _fixedAccumulator += delta;
  Time::deltaTime = Time::fixedDeltaTime;
  while (_fixedAccumulator + 1e-9 >= Time::fixedDeltaTime) {
    _fixedAccumulator -= Time::fixedDeltaTime;
    _scene.RunFixedUpdates();
  }
  Time::deltaTime = delta;

  _scene.RunStarts();
  _scene.RunUpdates();
  // Answers that arrived are delivered before the routines that wait for them look.
  HttpClient::Update();
  _scene.RunRoutines();
  detail::RunTweens();
  _scene.RunLateUpdates();
  _scene.RunLayout();
  _backend.Render(_scene);
  _scene.RunEndOfFrameRoutines();
  _scene.FlushDestroyed();
  return !_quitRequested;
}

void Application::RunFrames(long count) {
  for (long i = 0; i < count && RunFrame(); ++i) {
  }
}

void Application::RunSeconds(double seconds) {
  const double end = Time::timeAsDouble + seconds - 1e-9;
  while (Time::timeAsDouble < end && RunFrame()) {
  }
}

}  // namespace Engine
