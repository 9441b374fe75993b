#include <SDL.h>

#include <cstdio>
#include <system_error>

#include "engine/Log.h"
#include "engine/backends/sdl/SdlBackend.h"

namespace Engine {

namespace {

// A file address of an absolute folder; every byte but the unreserved ones and "/" escaped, so a
// name cannot end the address or start a query.
std::string FileAddress(const std::filesystem::path& folder) {
  std::string address = "file://";
  for (const unsigned char c : folder.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      address += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      address += escaped;
    }
  }
  return address;
}

}  // namespace

void SdlBackend::Share(const ShareRequest& request) {
  // A desktop has no share sheet: the text goes to the clipboard and the picture's folder opens,
  // so the player can paste and attach them wherever they like.
  if (SDL_SetClipboardText(request.text.c_str()) == 0) {
    Log::Info("Share: the text is on the clipboard");
  } else {
    Log::Warning("Share: the text could not be put on the clipboard: {}", SDL_GetError());
  }
  const std::filesystem::path folder = request.file.parent_path();
  std::error_code error;
  if (!folder.is_absolute() || !std::filesystem::is_directory(folder, error)) {
    Log::Warning("Share: no folder to open for {}", request.file.string());
    return;
  }
  const std::string address = FileAddress(folder);
  Log::Info("Share: opening {}", address);
  // Success means only that a handler was started, not that a window showed.
  if (SDL_OpenURL(address.c_str()) != 0) Log::Warning("Could not open {}: {}", address, SDL_GetError());
}

}  // namespace Engine
