/*
 * Checks how the game takes its command line, both by calling the parser in this process and by
 * running the built program as a child process. The child runs are judged from outside, by exit
 * code, standard error and the files left in a temporary folder. Exit code 2 stands for an
 * unusable path, 1 for an output that could not be written, and 0 for a run that carried on, even
 * past a setting it ignored or a window it had to shrink. RunGame gives most of these runs their
 * common options.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/services/ImageDecoder.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "support/XvfbDisplay.h"

namespace {

const std::string TOLVU = std::string(TOLVU_BIN_DIR) + "/tolvu";

// The game on folders of its own, headless unless told otherwise, with the leak suppressions of
// this process for a sanitizer build.
::Test::ChildProcess::Result RunGame(const ::Test::TempDir& folder, std::vector<std::string> arguments,
                                     std::vector<::Test::ChildProcess::Variable> environment = {}) {
  // The stream is a temporary, so the file is flushed and closed at the end of its statement,
  // before the child that reads it starts.
  const std::filesystem::path suppressions = folder / "lsan.supp";
  std::ofstream(suppressions) << "leak:libdbus-1.so\n";
  environment.emplace_back("LSAN_OPTIONS", "suppressions=" + suppressions.string());
  std::vector<std::string> command{TOLVU,
                                   "--assets",
                                   TOLVU_TEST_ASSET_DIR,
                                   "--data-dir",
                                   (folder / "data").string(),
                                   "--config-dir",
                                   (folder / "config").string()};
  // The caller's arguments come after the folder options, and no `--headless` is added here: a
  // caller that leaves it out gets a real window and must supply a display through the
  // environment.
  command.insert(command.end(), arguments.begin(), arguments.end());
  return ::Test::ChildProcess::Run(command, environment);
}

}  // namespace

TEST(CommandLine, BadValuesAreRefusedWithTheirReason) {
  // Where an expected text stops after the value, only that beginning is compared, so the rest of
  // the message may change freely.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      // An empty folder would quietly be the player's real one.
      {{"--data-dir", ""}, "bad --data-dir '': expected a folder"},
      {{"--config-dir", ""}, "bad --config-dir '': expected a folder"},
      {{"--assets", ""}, "bad --assets '': expected a folder"},
      {{"--screenshot", ""}, "bad --screenshot '': expected a file name"},
      {{"--script", ""}, "bad --script '': expected a file name, or - for standard input"},
      // Frames this short pass "above 0" and a run of seconds never ends.
      {{"--frame-time", "1e-320"}, "bad --frame-time '1e-320': expected seconds from 0.0001 to 1"},
      {{"--frame-time", "1e-20"}, "bad --frame-time '1e-20': expected seconds from 0.0001 to 1"},
      {{"--frame-time", "0.00009"}, "bad --frame-time '0.00009'"},
      {{"--frame-time", "1.5"}, "bad --frame-time '1.5'"},
      {{"--frame-time", "nan"}, "bad --frame-time 'nan'"},
      {{"--window", "16384x16384"}, "bad --window '16384x16384': expected WxH, each side at most 8192"},
      {{"--window", "8193x100"}, "bad --window '8193x100'"},
      {{"--window", "100x63"}, "bad --window '100x63': the smallest window is"},
  };
  for (const auto& [arguments, error] : cases) {
    const ParseResult parsed = ParseCommandLine(arguments);
    EXPECT_TRUE(parsed.error.starts_with(error)) << arguments.back() << ": " << parsed.error;
  }

  // The ends of the ranges are accepted: 1e-4 is the shortest frame, 1 the longest, and 8192 the
  // widest side. The option given twice also shows that the last one wins, since frameTime ends as
  // 1.
  const ParseResult edges = ParseCommandLine({"--frame-time", "1e-4", "--window", "8192x320", "--frame-time", "1"});
  EXPECT_EQ(edges.error, "");
  EXPECT_EQ(edges.options.frameTime, 1);
  EXPECT_EQ(edges.options.window, (Engine::Vector2Int{8192, 320}));
}

TEST(CommandLine, RelativePathsInADeletedWorkingDirectoryEndTheRunWithOneLine) {
  const ::Test::TempDir folder;
  const std::filesystem::path gone = folder / "gone";
  std::filesystem::create_directory(gone);
  // The shell enters the folder, removes it and then becomes the game through `exec`, so the game
  // itself starts in a directory that no longer exists and its exit code is the one returned. The
  // lone "sh" fills $0, which makes the folder $1 and the program $2.
  const ::Test::ChildProcess::Result run = ::Test::ChildProcess::Run(
      {"/bin/sh", "-c", "cd \"$1\" && rmdir \"$1\" && exec \"$2\" --headless --frames 1 --data-dir data", "sh",
       gone.string(), TOLVU});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  // The whole of standard error is compared, so one extra line, such as a warning or a stack
  // trace, fails the test.
  EXPECT_EQ(run.err,
            "tolvu: cannot use --data-dir 'data': the working directory cannot be read (No such file or "
            "directory)\n");
}

// The browser's page loads before its first frame the pictures this list names, so it must hold
// what the menu draws and leave out what only later screens do.
TEST(CommandLine, TheDrawnPicturesAreThoseTheFirstScreenShows) {
  const ::Test::TempDir folder;
  const std::string list = (folder / "drawn.txt").string();
  const auto run = RunGame(folder, {"--headless", "--frames", "2", "--screenshot", (folder / "menu.png").string(),
                                    "--drawn-pictures", list});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::ifstream in(list);
  std::vector<std::string> drawn;
  for (std::string line; std::getline(in, line);) drawn.push_back(line);
  const auto has = [&drawn](const std::string& name) {
    return std::find(drawn.begin(), drawn.end(), name) != drawn.end();
  };
  EXPECT_TRUE(has("Icons/menu_icon_0.png")) << ::testing::PrintToString(drawn);
  EXPECT_TRUE(has("Images/wordmark.png")) << ::testing::PrintToString(drawn);
  for (const std::string& name : drawn) {
    // Names are relative paths of full-size pictures: a leading slash or a `.half.png` variant
    // would not be one the list should hold.
    EXPECT_TRUE(name.ends_with(".png") && !name.ends_with(".half.png") && !name.starts_with("/")) << name;
    EXPECT_FALSE(name.starts_with("Numbers/")) << name;
  }

  // /dev/full opens normally and fails only when data reaches it, so this catches a writer that
  // checks the opening of the file but not its writing.
  const auto full = RunGame(folder, {"--headless", "--frames", "2", "--screenshot", (folder / "menu.png").string(),
                                     "--drawn-pictures", "/dev/full"});
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_NE(full.err.find("[error] Cannot write the drawn pictures to /dev/full\n"), std::string::npos) << full.err;
}

TEST(CommandLine, AScreenshotThatCannotBeWrittenFailsTheRun) {
  const ::Test::TempDir folder;
  std::filesystem::create_directory(folder / "taken");
  // One target opens but takes no data, the other exists as a directory and cannot be replaced by
  // a file.
  const std::pair<std::string, std::string> cases[] = {
      {"/dev/full", "[error] Screenshot: cannot write /dev/full: No space left on device"},
      {(folder / "taken").string(),
       "[error] Screenshot: cannot write " + (folder / "taken").string() + ": Is a directory"},
  };
  for (const auto& [file, error] : cases) {
    const auto run = RunGame(folder, {"--headless", "--frames", "2", "--screenshot", file});
    EXPECT_EQ(run.exitCode, 1) << file;
    EXPECT_NE(run.err.find(error + "\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Screenshot written"), std::string::npos) << run.err;
  }
  // The failed run must not have removed or replaced the directory that stood at the target.
  EXPECT_TRUE(std::filesystem::is_directory(folder / "taken"));

  // The same command with a writable target succeeds, which shows that the failures above came
  // from the target alone. Decoding the file proves it is a complete picture.
  const auto written = RunGame(folder, {"--headless", "--frames", "2", "--screenshot", (folder / "last.png").string()});
  EXPECT_EQ(written.exitCode, 0) << written.err;
  std::string error;
  const auto bytes = Engine::ReadImageFile(folder / "last.png", {}, error);
  ASSERT_TRUE(bytes) << error;
  EXPECT_TRUE(Engine::DecodeImage(*bytes, {}, error)) << error;
}

// A failed screenshot over an earlier one deleted it: the new picture is written beside it and
// only then takes its place. The disk is made full for the run by a limit on the size of its files.
TEST(CommandLine, AScreenshotThatFailsLeavesThePictureAlreadyThere) {
  const ::Test::TempDir folder;
  const std::filesystem::path picture = folder / "shot.png";
  std::ofstream(picture) << "the picture taken before";
  // Going over a file size limit normally kills the process with SIGXFSZ. The ignored signal stays
  // ignored across `exec`, so the write returns "File too large" and the game can report it. Bash
  // counts `ulimit -f` in units of 1024 bytes, so files stop at 2048 bytes.
  const auto run = ::Test::ChildProcess::Run({"/bin/bash", "-c", "trap '' XFSZ; ulimit -f 2; exec \"$@\"", "bash",
                                              TOLVU, "--assets", TOLVU_TEST_ASSET_DIR, "--data-dir",
                                              (folder / "data").string(), "--config-dir", (folder / "config").string(),
                                              "--headless", "--frames", "2", "--screenshot", picture.string()});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("[error] Screenshot: cannot write " + picture.string() + ": File too large\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(::Test::ReadText(picture), "the picture taken before");
  // The partly written neighbour must be gone too, not just kept from replacing the picture.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    EXPECT_EQ(entry.path().filename().string().find("shot.png.tmp"), std::string::npos) << entry.path();
}

TEST(CommandLine, ASettingCannotForgeALogLine) {
  const ::Test::TempDir folder;
  std::filesystem::create_directories(folder / "config");
  std::ofstream(folder / "config/settings.json")
      << R"({"ads.gameId": {"type": "string", "value": "x\n[error] Progress lost\u001b[2J"}})";
  const auto run = RunGame(folder, {"--headless", "--frames", "1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("\n[error] Progress lost"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Ignoring the setting ads.gameId: 'x\\n[error] Progress lost\\x1b[2J' is not an ad network "
                         "identifier\n"),
            std::string::npos)
      << run.err;
}

TEST(CommandLine, AWindowLargerThanTheDisplayOpensWithinIt) {
  const ::Test::XvfbDisplay display;
  ASSERT_TRUE(display.ok()) << display.error();
  const ::Test::TempDir folder;
  // 4000x3000 is 4:3. Fitted to the width of 1280 it is 960 high, which is within 1024; fitted to
  // the height it would be about 1365 wide, too much. The dummy audio driver spares the run a
  // sound device.
  const auto run =
      RunGame(folder, {"--window", "4000x3000", "--frames", "3", "--screenshot", (folder / "w.png").string()},
              {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("SDL: a 4000x3000 window does not fit the display's 1280x1024; it opens at 1280x960\n"),
            std::string::npos)
      << run.err;
  std::string error;
  const auto bytes = Engine::ReadImageFile(folder / "w.png", {}, error);
  ASSERT_TRUE(bytes) << error;
  // The picture's own size confirms that the game drew at the reduced size and did not merely log
  // it.
  const auto info = Engine::ReadImageInfo(*bytes, {}, error);
  ASSERT_TRUE(info) << error;
  EXPECT_EQ(info->width, 1280);
  EXPECT_EQ(info->height, 960);
}
