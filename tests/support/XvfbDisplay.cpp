/*
 * Starts Xvfb as a child process, learns its display number through a pipe and points the
 * environment at it. The old environment values are kept and put back at the end, before the
 * server is stopped. A failed start leaves the environment as it was and the reason in _error.
 */
#include "support/XvfbDisplay.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace Test {

namespace {

// Xvfb starts in a fraction of a second; this only bounds a broken installation.
constexpr int START_TIMEOUT_MS = 15000;

// Keeps an unset variable apart from an empty one, so that Restore can unset it again.
std::optional<std::string> ReadEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void Restore(const char* name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

}  // namespace

XvfbDisplay::XvfbDisplay() {
  // The child writes the display number to ends[1] and the parent reads it from ends[0].
  int ends[2];
  if (::pipe(ends) != 0) {
    _error = "no pipe for Xvfb";
    return;
  }
  _pid = ::fork();
  if (_pid == 0) {
    // The server goes with the test process, however that ends.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::close(ends[0]);
    // A descriptor made by pipe() stays open across exec, so its number is all that Xvfb needs.
    const std::string fd = std::to_string(ends[1]);
    // Xvfb writes the number of the display it took to the descriptor, then serves.
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          "1280x1024x24", "-nolisten",  "tcp",      nullptr};
    // execvp returns only when it fails. The child then leaves by _exit, which skips the exit
    // handlers and stream flushing inherited from the test process.
    if (std::freopen("/dev/null", "w", stdout) && std::freopen("/dev/null", "w", stderr))
      ::execvp("Xvfb", const_cast<char* const*>(argv));
    ::_exit(127);
  }
  ::close(ends[1]);
  if (_pid < 0) {
    ::close(ends[0]);
    _error = "cannot start a process for Xvfb";
    return;
  }
  // The loop below reads up to the newline. It also ends when a wait times out, or when the child
  // is gone: the parent has closed its own write end, so the read then meets the end of the pipe.
  std::string number;
  pollfd waiting{ends[0], POLLIN, 0};
  char byte = 0;
  while (::poll(&waiting, 1, START_TIMEOUT_MS) > 0 && ::read(ends[0], &byte, 1) == 1 && byte != '\n') number += byte;
  ::close(ends[0]);
  if (number.empty()) {
    _error = "Xvfb did not start (is the Debian package xvfb installed?)";
    ::kill(_pid, SIGTERM);
    ::waitpid(_pid, nullptr, 0);
    // Marks the start as failed, so ok() is false and the destructor does not signal a process
    // that was already reaped.
    _pid = -1;
    return;
  }
  // The number 99 becomes ":99".
  _name = ":" + number;
  // Both must be read before the lines below overwrite them.
  _previousDisplay = ReadEnvironment("DISPLAY");
  _previousWayland = ReadEnvironment("WAYLAND_DISPLAY");
  ::setenv("DISPLAY", _name.c_str(), 1);
  ::unsetenv("WAYLAND_DISPLAY");
}

XvfbDisplay::~XvfbDisplay() {
  // Without a running server the environment was not touched, so there is nothing to put back.
  if (_pid <= 0) return;
  Restore("DISPLAY", _previousDisplay);
  Restore("WAYLAND_DISPLAY", _previousWayland);
  ::kill(_pid, SIGTERM);
  ::waitpid(_pid, nullptr, 0);
}

}  // namespace Test
