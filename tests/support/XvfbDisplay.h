#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace Test {

// A virtual X display for tests that open windows: Xvfb on a display number it picks itself, with
// DISPLAY pointing at it (and no Wayland display) while the object lives.
class XvfbDisplay {
 public:
  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool ok() const { return _pid > 0 && !_name.empty(); }
  // ":N", the value DISPLAY has while the display lives.
  const std::string& name() const { return _name; }
  // Why the display did not start, when it did not.
  const std::string& error() const { return _error; }

 private:
  pid_t _pid = -1;
  std::string _name;
  std::string _error;
  std::optional<std::string> _previousDisplay;
  std::optional<std::string> _previousWayland;
};

}  // namespace Test
