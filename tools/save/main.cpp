// tolvu-save show [FILE]: prints the progress file (by default the one in the app's data folder)
// as one JSON object with the record's six maps. Exits with 1 and a message on standard error when
// the file cannot be read or holds no progress record, and with 2 on a wrong command line.

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "app/AppName.h"
#include "engine/Log.h"
#include "engine/services/AppFolders.h"
#include "engine/services/AtomicFile.h"
#include "zv/gameprogress/ProgressFile.h"
#include "zv/gameprogress/ProgressStream.h"

namespace {

constexpr const char* USAGE =
    "usage: tolvu-save show [FILE]\n"
    "  Prints a progress file as JSON; FILE defaults to gamedata.dat in the app's data folder.\n";

std::string Quoted(const std::string& text) { return nlohmann::json(text).dump(); }

// Shortest text that reads back as the same value; JSON has no words for NaN and infinities, so
// they are written as strings.
template <class Real>
std::string RealText(Real value) {
  if (std::isnan(value)) return "\"NaN\"";
  if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  return fmt::format("{}", value);
}

std::string ValueText(bool value) { return value ? "true" : "false"; }
std::string ValueText(std::int32_t value) { return std::to_string(value); }
std::string ValueText(float value) { return RealText(value); }
std::string ValueText(double value) { return RealText(value); }
std::string ValueText(const std::string& value) { return Quoted(value); }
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

}  // namespace

int main(int argc, char** argv) {
  Engine::Log::SetConsoleEnabled(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] != "show" || args.size() > 2) {
    std::fputs(USAGE, stderr);
    return 2;
  }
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
