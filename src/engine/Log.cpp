#include "engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace Engine {

namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> console;
  bool consoleEnabled = true;
  LogLevel consoleLevel = LogLevel::Info;
  std::vector<LogCapture*> captures;

  LogState() {
    console = spdlog::stderr_color_st("tolvu");
    console->set_pattern("[%l] %v");
    console->set_level(spdlog::level::info);
  }
};

LogState& State() {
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

void Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  if (state.consoleEnabled && level >= state.consoleLevel) state.console->log(ToSpd(level), message);
  for (LogCapture* capture : state.captures) Append(*capture, level, message);
}

}  // namespace

void Append(LogCapture& capture, LogLevel level, std::string_view message) {
  capture._lines.push_back({level, std::string(message)});
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }
void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() { std::erase(State().captures, this); }

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(_lines.size());
  for (const LogLine& line : _lines) texts.push_back(line.text);
  return texts;
}

int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& line) {
    return line.text.find(fragment) != std::string::npos;
  }));
}

}  // namespace Engine
