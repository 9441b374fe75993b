#include "engine/backends/sdl/SdlTextInput.h"

#include <optional>
#include <string>

#include "engine/Input.h"

namespace Engine {

namespace {

void Paste() {
  char* clipboard = SDL_GetClipboardText();
  if (!clipboard) return;
  // The clipboard may hold Windows line ends; the field keeps "\n" alone.
  std::string text;
  for (const char* at = clipboard; *at; ++at)
    if (*at != '\r') text += *at;
  SDL_free(clipboard);
  Input::PushText(text);
}

}  // namespace

void TextInputFollower::Follow(Vector2Int screen, Vector2Int window) {
  const std::optional<Rect>& area = Input::textInputArea();
  if (_known && area == _applied) return;
  _known = true;
  _applied = area;
  if (!area) {
    SDL_StopTextInput();
    return;
  }
  // Screen pixels from the lower left to window points from the upper left.
  const float scaleX = screen.x > 0 ? static_cast<float>(window.x) / static_cast<float>(screen.x) : 1;
  const float scaleY = screen.y > 0 ? static_cast<float>(window.y) / static_cast<float>(screen.y) : 1;
  SDL_Rect rect{static_cast<int>(area->x * scaleX),
                static_cast<int>((static_cast<float>(screen.y) - area->y - area->height) * scaleY),
                static_cast<int>(area->width * scaleX), static_cast<int>(area->height * scaleY)};
  SDL_SetTextInputRect(&rect);
  if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

bool HandleTextInputEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_TEXTINPUT:
      Input::SetComposition("");
      Input::PushText(event.text.text);
      return true;
    case SDL_TEXTEDITING: Input::SetComposition(event.edit.text); return true;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      const Uint16 mod = event.key.keysym.mod;
      // While an input method composes, its own keys edit the composition, not the text.
      if (!Input::compositionString().empty()) return false;
      if (key == SDLK_BACKSPACE)
        Input::PushText("\b");
      else if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
        Input::PushText("\n");
      else if ((key == SDLK_v && (mod & KMOD_CTRL)) || (key == SDLK_INSERT && (mod & KMOD_SHIFT)))
        Paste();
      else
        return false;
      return true;
    }
    default: return false;
  }
}

}  // namespace Engine
