/*
 * Runs the tolvu-save command as a child process and checks its exit status, its JSON output and
 * its error text. Two tests write a ProgressRecord into a scratch folder through
 * ProgressStream::Write, let the tool show it and parse what comes back. The third gives it
 * unreadable files and wrong command lines. All of them go through SaveTool, which also leaves the
 * captured error text in the scratch folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "support/FifoWatchdog.h"
#include "support/TempDir.h"
#include "zv/gameprogress/ProgressStream.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  // Stays -1 when popen fails or the child did not exit normally, a value that no real exit status
  // can equal.
  int status = -1;
  std::string output;
  std::string errors;
};

// Runs tolvu-save with the arguments (already quoted for the shell); its standard error goes
// through a file in the scratch folder.
ToolRun SaveTool(const std::string& arguments, const fs::path& scratch) {
  const fs::path errors = scratch / "stderr.txt";
  const std::string command = "'" TOLVU_SAVE_TOOL "' " + arguments + " 2>'" + errors.string() + "'";
  ToolRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char chunk[4096];
  // The pipe is drained to end of file before pclose waits, because a child that filled an unread
  // pipe would block.
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.output.append(chunk, got);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Read only after pclose has waited for the child, when the error text is complete.
  std::ifstream in(errors);
  run.errors.assign(std::istreambuf_iterator<char>(in), {});
  return run;
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(SaveTool, PrintsEveryMapAsJsonWithFloatsThatReadBackExactly) {
  ::Test::TempDir dir;
  ZV::Progress::ProgressRecord record;
  record.boolValues.Set("isTutorialShown", true);
  record.intValues.Set("hazelnuts", 730);
  // 0.1f widened to double is about 0.10000000149, so the equality with 0.1 below holds only if
  // the tool prints the shortest text that identifies the float.
  record.floatValues.Set("tenth", 0.1f);
  record.floatValues.Set("smallest", std::numeric_limits<float>::denorm_min());
  // JSON has no number for NaN, so the string "NaN" is expected in its place.
  record.floatValues.Set("nan", std::numeric_limits<float>::quiet_NaN());
  record.doubleValues.Set("third", 1.0 / 3.0);
  record.stringValues.Set("ZV.Multianguage.lang", "日本語");
  record.objectValues.Set("chapterBestLevels",
                          std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{19, 4}));
  record.objectValues.Set("chapterBestScores", std::make_shared<std::vector<float>>(std::vector<float>{12.345f, 0.0f}));
  WriteFile(dir / "gamedata.dat", ZV::Progress::ProgressStream::Write(record));

  const ToolRun run = SaveTool("show '" + (dir / "gamedata.dat").string() + "'", dir.path());
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto printed = nlohmann::json::parse(run.output);
  const nlohmann::json expected = {
      {"boolValues", {{"isTutorialShown", true}}},
      {"intValues", {{"hazelnuts", 730}}},
      {"floatValues", {{"tenth", 0.1}, {"smallest", 1e-45}, {"nan", "NaN"}}},
      {"doubleValues", {{"third", 1.0 / 3.0}}},
      {"stringValues", {{"ZV.Multianguage.lang", "日本語"}}},
      {"objectValues", {{"chapterBestLevels", {19, 4}}, {"chapterBestScores", {12.345, 0}}}},
  };
  EXPECT_EQ(printed, expected) << run.output;
  // Shortest text, not the double's seventeen digits.
  EXPECT_NE(run.output.find("\"tenth\": 0.1,"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("12.345"), std::string::npos) << run.output;
  // The smallest float is about 1.4e-45 and its shortest text is 1e-45. Narrowing that double
  // rounds to the nearest float, which is the same value again.
  EXPECT_EQ(static_cast<float>(printed["floatValues"]["smallest"].get<double>()),
            std::numeric_limits<float>::denorm_min());
}

TEST(SaveTool, ReadsTheDefaultFileOfTheDataFolder) {
  ::Test::TempDir dir;
  fs::create_directories(dir / "tolvu");
  ZV::Progress::ProgressRecord record;
  record.intValues.Set("hazelnuts", 5);
  WriteFile(dir / "tolvu" / "gamedata.dat", ZV::Progress::ProgressStream::Write(record));
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the text that getenv pointed to; afterwards the old
  // pointer is only tested for null.
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  const ToolRun found = SaveTool("show", dir.path());
  // Put back before the first ASSERT, which would leave the test early and pass the changed
  // variable on to later tests in this process.
  if (old)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(found.status, 0) << found.errors;
  EXPECT_EQ(nlohmann::json::parse(found.output)["intValues"]["hazelnuts"], 5);
}

TEST(SaveTool, ExitsWithAMessageOnADamagedOrMissingFileOrAWrongCommand) {
  ::Test::TempDir dir;
  std::ofstream(dir / "damaged.dat") << "not a progress file";
  // Opening a FIFO for reading normally blocks until a writer appears, so the tool has to look at
  // the file type first.
  ASSERT_EQ(::mkfifo((dir / "fifo.dat").c_str(), 0600), 0);
  ::Test::FifoWatchdog watchdog(dir / "fifo.dat", 10);
  // Status 1 stands for a file that cannot be shown, status 2 for a command line that is not
  // understood.
  const struct {
    std::string arguments;
    int status;
    const char* message;
  } cases[] = {
      {"show '" + (dir / "damaged.dat").string() + "'", 1, "is not a progress file: no stream header"},
      {"show '" + (dir / "absent.dat").string() + "'", 1, "cannot read"},
      {"show '" + (dir / "fifo.dat").string() + "'", 1, "fifo.dat: not a regular file"},
      {"", 2, "usage: tolvu-save show [FILE]"},
      {"print x", 2, "usage:"},
  };
  for (const auto& [arguments, status, message] : cases) {
    const ToolRun run = SaveTool(arguments, dir.path());
    EXPECT_EQ(run.status, status) << arguments;
    EXPECT_NE(run.errors.find(message), std::string::npos) << arguments << ": " << run.errors;
    EXPECT_TRUE(run.output.empty()) << arguments;
  }
  watchdog.Stop();
  EXPECT_FALSE(watchdog.fired()) << "the tool waited on a FIFO";
}

}  // namespace
