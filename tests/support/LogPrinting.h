#pragma once

#include <ostream>

#include "engine/Log.h"

namespace Engine {

// GoogleTest prints a failed comparison of log lines as text instead of bytes.
inline void PrintTo(const LogLine& line, std::ostream* out) {
  const char* level = line.level == LogLevel::Info ? "info" : line.level == LogLevel::Warning ? "warning" : "error";
  *out << '[' << level << "] \"" << line.text << '"';
}

}  // namespace Engine
