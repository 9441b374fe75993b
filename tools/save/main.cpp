// tolvu-save show [FILE]: prints the progress file (by default the one in the app's data folder)
// as one JSON object with the record's six maps. tolvu-save history [FILE]: prints the history of
// play as CSV, one row per level played. Exits with 1 and a message on standard error when the
// file cannot be read, and with 2 on a wrong command line.

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "app/AppName.h"
#include "engine/Log.h"
#include "engine/services/AppFolders.h"
#include "engine/services/AtomicFile.h"
#include "game/progress/HistoryFile.h"
#include "zv/gameprogress/ProgressFile.h"
#include "zv/gameprogress/ProgressStream.h"

namespace {

// Reads one of the player's two files and prints it as text: the progress record as JSON or the
// play history as CSV. `main` picks the path from the command and hands history to `PrintHistory`;
// for progress it reads the bytes, decodes them and passes each map to `PrintMap`, which turns
// values into JSON through the `ValueText` overloads. Data goes to standard output and messages to
// standard error, and a file is read and decoded in full before its first line is printed, so a
// failed read leaves standard output empty.
constexpr const char* USAGE =
    "usage: tolvu-save show [FILE]\n"
    "       tolvu-save history [FILE]\n"
    "  show prints a progress file as JSON; FILE defaults to gamedata.dat in the app's data folder.\n"
    "  history prints the history of play as CSV, one row per level of the runs kept in full (older\n"
    "  runs are kept as daily totals only); FILE defaults to history.log beside the progress.\n";

// Adds the quotes and escapes the content, so a"b becomes "a\"b"; keys, map names and string
// values all pass through here.
std::string Quoted(const std::string& text) { return nlohmann::json(text).dump(); }

// Shortest text that reads back as the same value; JSON has no words for NaN and infinities, so
// they are written as strings.
template <class Real>
std::string RealText(Real value) {
  if (std::isnan(value)) return "\"NaN\"";
  if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  // The value is formatted in its own type: a float 0.1 gives 0.1, while widened to double first
  // it would give 0.10000000149011612.
  return fmt::format("{}", value);
}

// One overload per value type, chosen by the map's or array's element type. Those for single
// values must stay above the array overload and `PrintMap`: these call them from templates, where
// an overload for a built-in type is found only if declared earlier.
std::string ValueText(bool value) { return value ? "true" : "false"; }
std::string ValueText(std::int32_t value) { return std::to_string(value); }
std::string ValueText(float value) { return RealText(value); }
std::string ValueText(double value) { return RealText(value); }
std::string ValueText(const std::string& value) { return Quoted(value); }
// Whichever array type the variant holds is written as a JSON array, e.g. [1, 2, 3]. A null array
// prints as [], the same as an empty one.
std::string ValueText(const ZV::Progress::ProgressRecord::ObjectValue& value) {
  return std::visit(
      [](const auto& array) {
        std::string text = "[";
        if (array)
          for (std::size_t i = 0; i < array->size(); ++i) text += (i ? ", " : "") + ValueText((*array)[i]);
        return text + "]";
      },
      value);
}

// Writes one member of the outer object. The comma goes before each entry except the first, so no
// entry needs to know whether another follows; an empty map stays on one line as {}. `last` leaves
// out the comma after the closing brace, which JSON does not allow at the end of an object.
template <class V>
void PrintMap(const char* name, const ZV::Progress::ProgressMap<V>& map, bool last) {
  std::printf("  %s: {", Quoted(name).c_str());
  bool first = true;
  for (const auto& [key, value] : map) {
    std::printf("%s\n    %s: %s", first ? "" : ",", Quoted(key).c_str(), ValueText(value).c_str());
    first = false;
  }
  std::printf("%s}%s\n", first ? "" : "\n  ", last ? "" : ",");
}

// ISO 8601 in UTC: 0 gives 1970-01-01T00:00:00Z. A time whose year does not fit `std::tm` gives an
// empty string, and so an empty date column.
std::string UtcTime(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  if (!::gmtime_r(&time, &utc)) return "";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Separates with spaces, not commas, so a whole list stays within one CSV column: 1, 3, 4 becomes
// "1 3 4".
template <class T, class Format>
std::string Joined(const std::vector<T>& values, Format format) {
  std::string text;
  for (const T& value : values) text += (text.empty() ? "" : " ") + format(value);
  return text;
}

int PrintHistory(const std::filesystem::path& path) {
  std::string error;
  const std::optional<PlayHistory> history = HistoryFile::Read(path, &error);
  if (!history) {
    std::fprintf(stderr, "tolvu-save: cannot read the history %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  // Chapters and levels count from 1, as the game shows them; tap times are in seconds.
  std::printf(
      "run,date,chapter,run_levels_completed,run_score,run_failed,level,level_failed,numbers,tap_seconds,"
      "points,level_points\n");
  for (const PlayHistory::Run& run : history->runs) {
    // Levels passed so far in this run. A failed level does not raise it, so the next row repeats
    // the level number: passed, failed, passed prints levels 1, 2, 2.
    int completed = 0;
    for (const PlayHistory::Level& level : run.levels) {
      int sum = 0;
      for (const int points : level.points) sum += points;
      // The run's own columns repeat on each of its rows, and a run without levels prints none.
      // Tap times pad the milliseconds to three digits: 1005 ms is 1.005, not 1.5.
      std::printf("%lld,%s,%d,%d,%d,%d,%d,%d,%s,%s,%s,%d\n", static_cast<long long>(run.id),
                  UtcTime(run.startedAt).c_str(), run.chapter + 1, run.levelsCompleted, run.score, run.failed ? 1 : 0,
                  completed + 1, level.failed ? 1 : 0,
                  Joined(level.numbers, [](int n) { return std::to_string(n); }).c_str(),
                  Joined(level.tapMs, [](int ms) { return fmt::format("{}.{:03}", ms / 1000, ms % 1000); }).c_str(),
                  Joined(level.points, [](int n) { return std::to_string(n); }).c_str(), sum);
      if (!level.failed) ++completed;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Keeps the engine's log lines off the console, where the JSON or CSV is printed.
  Engine::Log::SetConsoleEnabled(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || (args[0] != "show" && args[0] != "history") || args.size() > 2) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  if (args[0] == "history")
    return PrintHistory(args.size() == 2 ? std::filesystem::path(args[1])
                                         : Engine::AppFolders::DefaultDataFolder(APP_NAME) / PlayHistory::FILE_NAME);
  const std::filesystem::path path = args.size() == 2
                                         ? std::filesystem::path(args[1])
                                         : Engine::AppFolders::DefaultDataFolder(APP_NAME) / "gamedata.dat";

  const auto file = Engine::AtomicFile::Read(path, ZV::Progress::ProgressFile::MAX_FILE_BYTES);
  if (file.status != Engine::AtomicFile::ReadStatus::Ok) {
    std::fprintf(stderr, "tolvu-save: cannot read %s: %s\n", path.c_str(), file.error.c_str());
    return 1;
  }
  const auto read = ZV::Progress::ProgressStream::Read(file.bytes);
  if (!read.record) {
    std::fprintf(stderr, "tolvu-save: %s is not a progress file: %s at byte %zu\n", path.c_str(), read.error.c_str(),
                 read.offset);
    return 1;
  }
  // Skipped parts are only reported: the rest is still printed and the exit code stays 0.
  for (const std::string& skipped : read.skipped)
    std::fprintf(stderr, "tolvu-save: %s: %s; it is left out\n", path.c_str(), skipped.c_str());
  const ZV::Progress::ProgressRecord& record = *read.record;
  std::printf("{\n");
  PrintMap("boolValues", record.boolValues, false);
  PrintMap("intValues", record.intValues, false);
  PrintMap("floatValues", record.floatValues, false);
  PrintMap("doubleValues", record.doubleValues, false);
  PrintMap("stringValues", record.stringValues, false);
  PrintMap("objectValues", record.objectValues, true);
  std::printf("}\n");
  return 0;
}
