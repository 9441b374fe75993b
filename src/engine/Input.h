#pragma once

#include <optional>
#include <string>
#include <string_view>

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

  static int touchCount();
  static Touch GetTouch(int index);
  // Queues a raw event of the running Application's input; it shows at the start of a frame.
  static void Push(int fingerId, TouchAction action, Vector2 screenPosition);

  // Text typed this frame, UTF-8, with '' for each press of backspace; it goes to the focused
  // input field. Text pushed now is read in the next frame.
  static const std::string& inputString();
  static void PushText(std::string_view utf8);

  // Wheel turns of this frame, in notches (y positive when turned away from the player, which
  // scrolls a list towards its top), and the pointer's place on screen when it last turned.
  // Turns pushed now are read in the next frame.
  static Vector2 mouseScrollDelta();
  static Vector2 mousePosition();
  static void PushScroll(Vector2 notches, Vector2 screenPosition);
  // What an input method is composing and has not committed yet (pinyin being turned into
  // characters); the focused field shows it after its text. Empty when nothing is being composed.
  static const std::string& compositionString();
  static void SetComposition(std::string_view utf8);
  // Where the focused text field is on screen, in pixels from the lower left, for the platform to put
  // an input method's list of candidates beside it; empty in a frame in which no field has the focus.
  static const std::optional<Rect>& textInputArea();
  static void SetTextInputArea(Rect area);

  // Whether a key was pressed this frame; keys pushed now are read in the next frame.
  static bool anyKeyDown();
  static void PushKey();

  // Forgets every finger that is down, for this frame and the rest of its press: its later moves
  // and lift reach no one. For something that lies over the game and takes its touches.
  static void ForgetTouches();

  // The back key (Escape on a desktop, the system's back button on a phone) was pressed this frame.
  // A press pushed now is read in the next frame.
  static bool backPressed();
  static void PushBack();

  // The player looked away this frame: the window lost its focus or was minimised, or the page came
  // back after being hidden. A level in play pauses. Pushed now, read in the next frame.
  static bool focusLost();
  static void PushFocusLost();
};

}  // namespace Engine
