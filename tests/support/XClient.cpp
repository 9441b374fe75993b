/*
 * Opens a connection of its own to the display, polls the root window's children for a title and
 * ends the window it finds.
 */
#include "support/XClient.h"

#include <X11/Xlib.h>

#include <chrono>
#include <string_view>
#include <thread>

namespace Test::XClient {

namespace {

// Looks only at direct children of the root and needs an exactly equal title; 0 means no match or
// a failed query.
Window FindTopLevel(Display* display, const std::string& title) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (std::string_view(name) == title) found = children[i];
      // Xlib allocates the name and the list of children, and the caller has to free both.
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

bool EndWindowNamed(const std::string& display, const std::string& title, bool killClient, double timeoutSeconds,
                    double graceSeconds) {
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return false;
  Window window = 0;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  // The search comes before the clock, so even a timeout of 0 looks once.
  while (!(window = FindTopLevel(connection, title)) && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (window) {
    std::this_thread::sleep_for(std::chrono::duration<double>(graceSeconds));
    if (killClient) {
      // This closes the owner's whole connection, while XDestroyWindow below takes away just the
      // one window.
      XKillClient(connection, window);
    } else {
      XDestroyWindow(connection, window);
    }
    // Xlib buffers requests; this sends them and waits until the server has handled them.
    XSync(connection, False);
  }
  XCloseDisplay(connection);
  // Tells that the window was found, not that the request to end it succeeded.
  return window != 0;
}

}  // namespace Test::XClient
