/*
 * Feeds hand-made SDL events to HandleTextInputEvent and checks what Input holds afterwards: the
 * composition at once, the typed text after the next frame. Then TextInputFollower is called with
 * and without a text area set, and SDL's text input must switch on and off with it. No window is
 * opened.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlTextInput.h"

using namespace Engine;

namespace {

SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.keysym.mod = mod;
  return event;
}

SDL_Event Typed(Uint32 type, const char* text) {
  SDL_Event event{};
  event.type = type;
  // The event starts zeroed and the last byte is never written, so the copied text stays
  // null-terminated.
  if (type == SDL_TEXTINPUT)
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
  else
    std::strncpy(event.edit.text, text, sizeof(event.edit.text) - 1);
  return event;
}

}  // namespace

TEST(SdlTextInput, TypingComposingEnterBackspaceAndPasteReachTheInput) {
  HeadlessBackend backend;
  Application app(backend);
  // SDL picks its video driver during initialisation, so the hint has to come first.
  ASSERT_EQ(SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"), SDL_TRUE);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();

  EXPECT_TRUE(HandleTextInputEvent(Typed(SDL_TEXTEDITING, "ni")));
  EXPECT_EQ(Input::compositionString(), "ni");
  EXPECT_FALSE(HandleTextInputEvent(Key(SDLK_BACKSPACE))) << "the input method's own backspace";
  EXPECT_TRUE(HandleTextInputEvent(Typed(SDL_TEXTINPUT, "\xE4\xBD\xA0")));
  EXPECT_EQ(Input::compositionString(), "");

  EXPECT_TRUE(HandleTextInputEvent(Key(SDLK_RETURN)));
  EXPECT_TRUE(HandleTextInputEvent(Key(SDLK_BACKSPACE)));
  ASSERT_EQ(SDL_SetClipboardText("pasted\r\nline"), 0) << SDL_GetError();
  EXPECT_TRUE(HandleTextInputEvent(Key(SDLK_v, KMOD_LCTRL)));
  EXPECT_FALSE(HandleTextInputEvent(Key(SDLK_v))) << "a plain v arrives as text input";
  app.RunFrame();
  // Everything arrives in event order; the pasted \r\n has become a single \n.
  EXPECT_EQ(Input::inputString(), "\xE4\xBD\xA0\n\bpasted\nline") << "what the next frame reads";

  // Text input runs only while a field has the focus.
  TextInputFollower follower;
  follower.Follow({1080, 1920}, {540, 960});
  EXPECT_FALSE(SDL_IsTextInputActive());
  Input::SetTextInputArea({140, 900, 800, 120});
  follower.Follow({1080, 1920}, {540, 960});
  EXPECT_TRUE(SDL_IsTextInputActive());
  // The area is not set again after this frame, so the follower stops text input.
  app.RunFrame();
  follower.Follow({1080, 1920}, {540, 960});
  EXPECT_FALSE(SDL_IsTextInputActive());

  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
