/*
 * Answers screen queries by reading the running Runtime's screen record at each call; nothing is
 * cached here.
 */
#include "engine/Screen.h"

#include "engine/internal/Runtime.h"

namespace Engine {

using internal::Runtime;

int Screen::width() { return Runtime::Get().screen.width; }
int Screen::height() { return Runtime::Get().screen.height; }
Rect Screen::safeArea() { return Runtime::Get().screen.safeArea; }

}  // namespace Engine
