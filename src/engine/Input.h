#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;  // screen pixels, origin at the lower left
  TouchPhase phase = TouchPhase::Began;
};

// What a backend reports of one finger (or of the mouse's left button, which is finger 0).
enum class TouchAction { Down, Move, Up, Cancel };

// Touches of the current frame. Backends and tests push raw events; at the start of each frame they
// become touches with phases. One event per finger is applied a frame, so a press and a release
// that arrive together still give the game a Began frame and then an Ended frame.
class Input {
 public:
  static constexpr int MAX_TOUCHES = 10;

  static int touchCount() { return _touchCount; }
  static Touch GetTouch(int index) { return _touches.at(static_cast<std::size_t>(index)); }

  static void Push(int fingerId, TouchAction action, Vector2 screenPosition);

  // Text typed this frame, UTF-8, with '\b' for each press of backspace; it goes to the focused
  // input field. Text pushed now is read in the next frame.
  static const std::string& inputString() { return _inputString; }
  static void PushText(std::string_view utf8) { _pendingText += utf8; }

  static void BeginFrame();
  static void Reset();

 private:
  struct Event {
    int fingerId;
    TouchAction action;
    Vector2 position;
  };
  static inline std::array<Touch, MAX_TOUCHES> _touches{};
  static inline int _touchCount = 0;
  static inline std::vector<Event> _queue;
  static inline std::vector<Event> _deferred;
  static inline std::string _inputString;
  static inline std::string _pendingText;
};

}  // namespace Engine
