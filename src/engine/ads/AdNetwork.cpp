/*
 * Holds the access point to the installed ad network and turns the SDK's codes into the upper-case
 * names used in messages. The installed pointer lives in the Runtime, so getter and setter share
 * that one slot. The name functions are plain switches without state.
 */
#include "engine/ads/AdNetwork.h"

#include "engine/internal/Runtime.h"

namespace Engine {

AdNetwork* AdNetwork::current() { return internal::Runtime::Get().adNetwork; }
// Overwrites the slot without deleting the previous network; passing null leaves none installed.
void AdNetwork::current(AdNetwork* network) { internal::Runtime::Get().adNetwork = network; }

// The switch has no default, so compilers that warn about unhandled enumerators can point at a new
// code without a name. The return after it catches a value cast from outside the enum; the other
// overloads follow the same pattern.
const char* AdNetwork::Name(InitializationError error) {
  switch (error) {
    case InitializationError::InternalError: return "INTERNAL_ERROR";
    case InitializationError::InvalidArgument: return "INVALID_ARGUMENT";
    case InitializationError::NotSupported: return "NOT_SUPPORTED";
  }
  return "UNKNOWN";
}

const char* AdNetwork::Name(LoadError error) {
  switch (error) {
    case LoadError::NotInitialized: return "NOT_INITIALIZED";
    case LoadError::InvalidArgument: return "INVALID_ARGUMENT";
    case LoadError::NoFill: return "NO_FILL";
    case LoadError::Timeout: return "TIMEOUT";
    case LoadError::InternalError: return "INTERNAL_ERROR";
  }
  return "UNKNOWN";
}

const char* AdNetwork::Name(ShowError error) {
  switch (error) {
    case ShowError::NotInitialized: return "NOT_INITIALIZED";
    case ShowError::NotReady: return "NOT_READY";
    case ShowError::AlreadyShowing: return "ALREADY_SHOWING";
    case ShowError::InvalidArgument: return "INVALID_ARGUMENT";
    case ShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
    case ShowError::InternalError: return "INTERNAL_ERROR";
  }
  return "UNKNOWN";
}

const char* AdNetwork::Name(ShowCompletionState state) {
  switch (state) {
    case ShowCompletionState::Completed: return "COMPLETED";
    case ShowCompletionState::Skipped: return "SKIPPED";
    // Unknown is a real state here, and shares its text with the fallback below.
    case ShowCompletionState::Unknown: return "UNKNOWN";
  }
  return "UNKNOWN";
}

const char* AdNetwork::Name(BannerPosition position) {
  switch (position) {
    case BannerPosition::TopLeft: return "TOP_LEFT";
    case BannerPosition::TopCenter: return "TOP_CENTER";
    case BannerPosition::TopRight: return "TOP_RIGHT";
    case BannerPosition::BottomLeft: return "BOTTOM_LEFT";
    case BannerPosition::BottomCenter: return "BOTTOM_CENTER";
    case BannerPosition::BottomRight: return "BOTTOM_RIGHT";
    case BannerPosition::Center: return "CENTER";
  }
  return "UNKNOWN";
}

}  // namespace Engine
