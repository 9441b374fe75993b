#pragma once

#include <SDL.h>

#include <optional>

#include "engine/Math.h"

namespace Engine {

// The keyboard's part of text entry: committed text, the input method's composition (Chinese is
// typed as pinyin and then chosen), backspace, Enter and paste (Ctrl+V, Shift+Insert) go to Input
// for the focused field. True when the event was one of these.
bool HandleTextInputEvent(const SDL_Event& event);

// Keeps SDL's text input on only while a field has the focus, with the input method's candidates
// beside the field.
class TextInputFollower {
 public:
  // `screen` is the drawable size in pixels, `window` the window's size in points.
  void Follow(Vector2Int screen, Vector2Int window);

 private:
  std::optional<Rect> _applied;
  bool _known = false;
};

}  // namespace Engine
