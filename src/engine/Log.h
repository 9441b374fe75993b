#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

// One logger for the whole program (spdlog underneath, standard error by default). The texts
// logged are the system's own and tests compare them exactly, so nothing is added to them.
namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);

template <class A, class... As>
void Info(fmt::format_string<A, As...> format, A&& arg, As&&... args) {
  Info(std::string_view(fmt::format(format, std::forward<A>(arg), std::forward<As>(args)...)));
}
template <class A, class... As>
void Warning(fmt::format_string<A, As...> format, A&& arg, As&&... args) {
  Warning(std::string_view(fmt::format(format, std::forward<A>(arg), std::forward<As>(args)...)));
}
template <class A, class... As>
void Error(fmt::format_string<A, As...> format, A&& arg, As&&... args) {
  Error(std::string_view(fmt::format(format, std::forward<A>(arg), std::forward<As>(args)...)));
}

// The text with every control character (C0, DEL, C1) and every byte that is not UTF-8 written as
// an escape (\n, \x1b, \u009b), so text from outside (settings, file names, web answers, the
// command line) cannot start a line of its own or drive the terminal. Every line logged goes through
// it; call it directly for outside text written elsewhere.
std::string Escape(std::string_view text);

// Lines below this level are not written to standard error (captures still see every line).
void SetConsoleLevel(LogLevel level);
// Drops console output entirely, for benchmarks and quiet tools.
void SetConsoleEnabled(bool enabled);
// Sends console lines (already escaped) to the platform's own console instead of standard error,
// as a browser's developer console; null goes back to standard error.
void SetConsoleWriter(void (*writer)(LogLevel level, std::string_view line));
}  // namespace Log

struct LogLine {
  LogLevel level;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

// Records every line logged while it lives; tests compare the whole record at once.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return _lines; }
  std::vector<std::string> Texts() const;
  // Lines whose text contains the fragment.
  int Count(std::string_view fragment) const;
  void Clear() { _lines.clear(); }

 private:
  friend void Append(LogCapture&, LogLevel, std::string_view);
  std::vector<LogLine> _lines;
};

}  // namespace Engine
