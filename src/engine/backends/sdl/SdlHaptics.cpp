/*
 * Rumbles SDL's first haptic device, which is looked for once, on first use.
 */
#include <SDL.h>

#include "engine/Log.h"
#include "engine/backends/sdl/SdlBackend.h"

namespace Engine {

bool SdlBackend::CanVibrate() const {
  if (!_hapticLooked) {
    // Set before trying, so a failure is remembered too: a device plugged in later goes unnoticed.
    _hapticLooked = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
      _haptic = SDL_HapticOpen(0);
      // A device that opens but cannot rumble counts as none.
      if (_haptic && SDL_HapticRumbleInit(_haptic) != 0) {
        SDL_HapticClose(_haptic);
        _haptic = nullptr;
      }
    }
    if (_haptic) {
      Log::Info("SDL: vibration through {}", SDL_HapticName(0));
    } else {
      Log::Info("SDL: no device to vibrate");
    }
  }
  return _haptic != nullptr;
}

void SdlBackend::Vibrate(int milliseconds) {
  // SDL's strength runs from 0 to 1.
  if (CanVibrate()) SDL_HapticRumblePlay(_haptic, 0.6f, static_cast<Uint32>(milliseconds));
}

}  // namespace Engine
