#include "engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace Engine {

namespace {

struct LogState {
  // Lines may come from worker threads (a failed save, say) as well as from the game's.
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> console;
  bool consoleEnabled = true;
  void (*writer)(LogLevel, std::string_view) = nullptr;
  LogLevel consoleLevel = LogLevel::Info;
  std::vector<LogCapture*> captures;

  LogState() {
    console = spdlog::stderr_color_st("console");
    console->set_pattern("[%l] %v");
    console->set_level(spdlog::level::info);
  }
};

LogState& State() {
  // Built on first use, so logging during another static object's construction finds it ready; the
  // language runs this once even when threads race to it.
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

// The line and paragraph separators end a line in some readers, and the bidirectional embeddings,
// overrides and isolates (U+202A-U+202E, U+2066-U+2069) reorder what follows them on screen: a
// log line could be made to read as another. Their UTF-8 forms are E2 80 A8..AE and E2 81 A6..A9.
bool IsLayoutControl(std::string_view text, std::size_t at) {
  if (at + 2 >= text.size() || static_cast<unsigned char>(text[at]) != 0xE2) return false;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  const auto third = static_cast<unsigned char>(text[at + 2]);
  return (second == 0x80 && third >= 0xA8 && third <= 0xAE) || (second == 0x81 && third >= 0xA6 && third <= 0xA9);
}

// The length of the UTF-8 sequence at `at` when it is well formed and not a C1 control nor a
// layout control, else 0.
std::size_t PrintableSequence(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
  const unsigned lead = byte(0);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  if (IsLayoutControl(text, at)) return 0;
  const auto continuation = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
    return byte(i) >= low && byte(i) <= high;
  };
  if (lead == 0xC2) return continuation(1, 0xA0) ? 2 : 0;  // C2 80..9F are the C1 controls
  if (lead > 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
  if (lead == 0xE0) return continuation(1, 0xA0) && continuation(2) ? 3 : 0;
  if (lead == 0xED) return continuation(1, 0x80, 0x9F) && continuation(2) ? 3 : 0;
  if (lead >= 0xE1 && lead <= 0xEF) return continuation(1) && continuation(2) ? 3 : 0;
  if (lead == 0xF0) return continuation(1, 0x90) && continuation(2) && continuation(3) ? 4 : 0;
  if (lead >= 0xF1 && lead <= 0xF3) return continuation(1) && continuation(2) && continuation(3) ? 4 : 0;
  if (lead == 0xF4) return continuation(1, 0x80, 0x8F) && continuation(2) && continuation(3) ? 4 : 0;
  return 0;
}

bool NeedsEscape(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = PrintableSequence(text, at);
    if (length == 0) return true;
    at += length;
  }
  return false;
}

void Write(LogLevel level, std::string_view raw) {
  std::string escaped;
  if (NeedsEscape(raw)) escaped = Log::Escape(raw);
  // An empty `escaped` means the raw text is used as it is; a text that needs escaping always
  // yields a nonempty result.
  const std::string_view message = escaped.empty() ? raw : std::string_view(escaped);
  LogState& state = State();
  // Taken after the escaping, so other threads do not wait for it. The writer runs with this mutex
  // held and must not log, as std::mutex is not recursive.
  std::lock_guard lock(state.mutex);
  if (state.consoleEnabled && level >= state.consoleLevel) {
    if (state.writer)
      state.writer(level, message);
    else
      state.console->log(ToSpd(level), message);
  }
  for (LogCapture* capture : state.captures) Append(*capture, level, message);
}

}  // namespace

// Write can call this before its definition because the friend declaration in LogCapture is found
// through the argument's type.
void Append(LogCapture& capture, LogLevel level, std::string_view message) {
  capture._lines.push_back({level, std::string(message)});
}

std::string Log::Escape(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t length = PrintableSequence(text, at); length > 0) {
      result.append(text.substr(at, length));
      at += length;
      continue;
    }
    const auto byte = static_cast<unsigned char>(text[at]);
    switch (byte) {
      case '\n': result += "\\n"; break;
      case '\r': result += "\\r"; break;
      case '\t': result += "\\t"; break;
      default:
        if (byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) <= 0x9F &&
            static_cast<unsigned char>(text[at + 1]) >= 0x80) {
          // A C1 control: one escape for the code point, not two for its bytes.
          result += fmt::format("\\u{:04x}", static_cast<unsigned char>(text[at + 1]));
          ++at;
        } else if (IsLayoutControl(text, at)) {
          const unsigned point = 0x2000u | (static_cast<unsigned char>(text[at + 1]) & 0x3Fu) << 6 |
                                 (static_cast<unsigned char>(text[at + 2]) & 0x3Fu);
          result += fmt::format("\\u{:04x}", point);
          at += 2;
        } else {
          result += fmt::format("\\x{:02x}", byte);
        }
    }
    ++at;
  }
  return result;
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
// Workers log while the game thread may change these.
void Log::SetConsoleLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().consoleLevel = level;
}
void Log::SetConsoleEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().consoleEnabled = enabled;
}
void Log::SetConsoleWriter(void (*writer)(LogLevel, std::string_view)) {
  std::lock_guard lock(State().mutex);
  State().writer = writer;
}

LogCapture::LogCapture() {
  std::lock_guard lock(State().mutex);
  State().captures.push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(State().mutex);
  // Uses the same mutex as Write's loop, so once this is done no thread can append to the dying
  // capture.
  std::erase(State().captures, this);
}

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(_lines.size());
  for (const LogLine& line : _lines) texts.push_back(line.text);
  return texts;
}

int LogCapture::Count(std::string_view fragment) const {
  // A line counts once however often it contains the fragment, and an empty fragment matches every
  // line.
  return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& line) {
    return line.text.find(fragment) != std::string::npos;
  }));
}

}  // namespace Engine
