#pragma once

#include <string_view>

namespace ZV::Events {

// Keys under which a screen says that it was shown or hidden, with its name, for whoever reports
// what the player sees (the scripted player). A package's panels use them as the game's do.
inline constexpr std::string_view PANEL_SHOWN = "PANEL_SHOWN";
inline constexpr std::string_view PANEL_HIDDEN = "PANEL_HIDDEN";

}  // namespace ZV::Events
