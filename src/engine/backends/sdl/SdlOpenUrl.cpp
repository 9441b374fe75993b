#include <SDL.h>

#include "engine/Log.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/services/UrlOpener.h"

namespace Engine {

void SdlBackend::OpenURL(const std::string& url) {
  const std::string address = UrlOpener::DesktopAddress(url);
  if (address.empty()) {
    Log::Warning("Not opened: the desktop opens web addresses and store links only");
    return;
  }
  // Success means only that a handler was started, not that a page showed.
  if (SDL_OpenURL(address.c_str()) != 0) Log::Warning("Could not open {}: {}", address, SDL_GetError());
}

}  // namespace Engine
