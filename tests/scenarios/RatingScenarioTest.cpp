/*
 * Runs the built game as a child process with a script of taps and waits, then judges it by its
 * exit code, its two output streams and the requests that reached a local service. Each test
 * writes its files into a temporary folder that serves as both data and settings folder. The files
 * must be complete before the child starts, and the script has to end in "quit" for the run to
 * finish by itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FeedbackService.h"
#include "support/TempDir.h"

namespace {

// Gives the start of a shell command line, to which the tests append the script option; that is
// why they run it through /bin/sh.
std::string Game(const ::Test::TempDir& folder) {
  return std::string(TOLVU_BIN_DIR) + "/tolvu --headless --assets " + TOLVU_TEST_ASSET_DIR + " --data-dir " +
         folder.path().string() + " --config-dir " + folder.path().string();
}

}  // namespace

TEST(RatingScenario, FromTheMenuANoToTheGameAndATypedTextReachTheFeedbackServiceOfTheSettings) {
  ::Test::FeedbackService service(204);
  const ::Test::TempDir folder;
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the game reads it. The service's own port goes into the address, so the feedback
  // arrives there.
  std::ofstream(folder / "settings.json")
      << R"({"services.feedbackUrl":{"type":"string","value":"http://127.0.0.1:)" << service.port()
      << R"(/incoming_webhook/sendfeedback"},"Localization.selectedLocale":{"type":"string","value":"en"}})";
  // Everything after the field's name in the "type" step is the text, spaces and punctuation
  // included, as the expected body shows.
  std::ofstream(folder / "steps.txt") << "wait 0.5\n"
                                         "tap TappedRateGame\n"
                                         "wait 0.6\n"
                                         "tap buttonLikeNo\n"
                                         "wait 0.6\n"
                                         "type inputFeedback Chapter 5 is too fast, ça va ?\n"
                                         "tap buttonFeedbackOK\n"
                                         // Headless game time runs far ahead of the loopback answer's wall time.
                                         "until textFeedbackResult 600\n"
                                         "wait 2.2\n"
                                         "quit\n";
  const ::Test::ChildProcess::Result run =
      ::Test::ChildProcess::Run({"/bin/sh", "-c", Game(folder) + " --script " + (folder / "steps.txt").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> bodies = service.bodies();
  // Exactly one request: the text is neither lost nor sent twice. The ASSERT also guards the
  // access to bodies[0].
  ASSERT_EQ(bodies.size(), 1u) << run.err;
  // The accented letter must arrive as plain UTF-8, since an escaped form would not match.
  EXPECT_NE(bodies[0].find(R"("content":"Chapter 5 is too fast, ça va ?")"), std::string::npos) << bodies[0];
  EXPECT_NE(run.err.find("All OK\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Status Code: 204\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("too fast"), std::string::npos) << "the player's text is never logged";
}

// The three panels report as every other panel does: when each comes into view and once it has
// slid out of it, on the way to the feedback panel and on the way to the rating.
TEST(RatingScenario, TheLikeRateAndFeedbackPanelsSayWhenTheyComeIntoViewAndWhenTheyHaveLeftIt) {
  const ::Test::TempDir folder;
  // Two visits in one run: No leads to the feedback panel, OK to the rating panel. The longer
  // waits after the closing taps let the panels slide out and report it before the next step.
  std::ofstream(folder / "steps.txt") << "wait 0.5\ntap TappedRateGame\nwait 0.6\ntap buttonLikeNo\nwait 0.6\n"
                                         "tap buttonFeedbackNo\nwait 2.5\n"
                                         "tap TappedRateGame\nwait 0.6\ntap buttonLikeOK\nwait 0.6\n"
                                         "tap buttonRateNo\nwait 3\nquit\n";
  const ::Test::ChildProcess::Result run =
      ::Test::ChildProcess::Run({"/bin/sh", "-c", Game(folder) + " --script " + (folder / "steps.txt").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> panels;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);)
    if (line.find(R"("event":"panel")") != std::string::npos && line.find("MenuController") == std::string::npos)
      panels.push_back(line);
  // Builds the whole expected line, so key order and spacing count: panel("PanelLike", true) gives
  // {"event":"panel","name":"PanelLike","shown":true}.
  const auto panel = [](const char* name, bool shown) {
    return std::string(R"({"event":"panel","name":")") + name + R"(","shown":)" + (shown ? "true}" : "false}");
  };
  // The next panel comes into view before the old one has left, so PanelFeedback's "true" stands
  // ahead of PanelLike's "false".
  EXPECT_EQ(panels,
            (std::vector<std::string>{panel("PanelLike", true), panel("PanelFeedback", true), panel("PanelLike", false),
                                      panel("PanelFeedback", false), panel("PanelLike", true), panel("PanelRate", true),
                                      panel("PanelLike", false), panel("PanelRate", false)}));
}
