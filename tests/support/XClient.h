#pragma once

#include <string>

namespace Test {

// Another client of an X display, as a user's tools are: it finds a top-level window by its title
// and ends it the way `xdotool windowkill` or a window manager would.
namespace XClient {
// Waits up to `timeoutSeconds` for the window, lets `graceSeconds` pass, then destroys it, or with
// `killClient` cuts the connection of the client that owns it. False when no such window came.
bool EndWindowNamed(const std::string& display, const std::string& title, bool killClient, double timeoutSeconds,
                    double graceSeconds);
}  // namespace XClient

}  // namespace Test
