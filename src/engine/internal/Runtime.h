#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ApplicationConfig.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/RunState.h"

namespace Engine {

class AdNetwork;
class AudioDevice;
class Backend;
class Scene;

namespace internal {

struct TimeState {
  float deltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float time = 0;
  double timeAsDouble = 0;
  long frameCount = 0;
  // A longer frame (a stall, a debugger stop) is clamped to this many seconds of game time.
  float maximumDeltaTime = 1.0f / 3.0f;
};

struct ScreenState {
  int width = 1080;
  int height = 1920;
  Rect safeArea{0, 0, 1080, 1920};
};

// Raw touch events become this frame's touches at the start of each frame.
class InputState {
 public:
  void Push(int fingerId, TouchAction action, Vector2 screenPosition);
  void PushText(std::string_view utf8);
  void PushScroll(Vector2 notches, Vector2 screenPosition);
  void PushKey() { _pendingKey = true; }
  void PushBack();
  void PushFocusLost() { _pendingFocusLost = true; }
  // A back press seen while touches were forgotten (a video over the game) must not reach it either.
  void ForgetTouches() {
    _touchCount = 0;
    _backPressed = false;
  }
  void BeginFrame();
  bool anyKeyDown() const { return _anyKeyDown; }
  int touchCount() const { return _touchCount; }
  const Touch& touch(int index) const { return _touches.at(static_cast<std::size_t>(index)); }
  const std::string& inputString() const { return _inputString; }
  Vector2 scrollDelta() const { return _scrollDelta; }
  Vector2 mousePosition() const { return _mousePosition; }
  bool backPressed() const { return _backPressed; }
  bool focusLost() const { return _focusLost; }

  // The input method's uncommitted text, as the backend last reported it.
  std::string composition;
  // The focused field's place on screen, set again every frame while it has the focus.
  std::optional<Rect> textInputArea;

 private:
  struct Event {
    int fingerId;
    TouchAction action;
    Vector2 position;
  };
  std::array<Touch, Input::MAX_TOUCHES> _touches{};
  int _touchCount = 0;
  std::vector<Event> _queue;
  std::vector<Event> _deferred;
  std::string _inputString;
  std::string _pendingText;
  Vector2 _scrollDelta;
  Vector2 _pendingScroll;
  Vector2 _mousePosition;
  Vector2 _pendingMousePosition;
  bool _anyKeyDown = false;
  bool _pendingKey = false;
  bool _backPressed = false;
  bool _pendingBack = false;
  bool _focusLost = false;
  bool _pendingFocusLost = false;
};

// Per-run state a subsystem keeps in the runtime without the runtime knowing its type.
using RuntimeService = RunState;

// Everything one run of the game keeps between frames, owned by the Application. A new Application
// is a fresh start: nothing of an earlier run survives in a static.
class Runtime {
 public:
  explicit Runtime(ApplicationConfig given);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The running Application's runtime; aborts with a message when there is none.
  static Runtime& Get();
  static Runtime* TryGet();

  // Given once by the Application; read by the folders, resources and services.
  const ApplicationConfig config;
  TimeState time;
  ScreenState screen;
  InputState input;
  bool quitRequested = false;
  Scene* scene = nullptr;
  // The platform the run is on, for the services that hand work to it (open a URL, share).
  Backend* backend = nullptr;
  AdNetwork* adNetwork = nullptr;
  AudioDevice* audioDevice = nullptr;

  // The subsystem's state, made at its first use and destroyed with the runtime, latest first.
  template <class S>
  S& Service() {
    return static_cast<S&>(Slot(&runStateKey<S>, []() -> std::unique_ptr<RunState> { return std::make_unique<S>(); }));
  }
  // Null when it was not used in this run.
  template <class S>
  S* FindService() {
    return static_cast<S*>(Find(&runStateKey<S>));
  }
  // Safe from any thread; a state made here may make others from its constructor.
  RunState& Slot(const void* key, std::unique_ptr<RunState> (*make)());
  RunState* Find(const void* key);

 private:
  std::recursive_mutex _servicesLock;
  std::vector<std::pair<const void*, std::unique_ptr<RunState>>> _services;
};

}  // namespace internal

}  // namespace Engine
