/*
 * Plays a script of taps and typing in the real headless game, from the menu's rating button to
 * the sent feedback. A local FeedbackService constructed with 204 takes the request, and
 * settings.json directs the game to it. Afterwards the test checks the body that arrived and what
 * the game wrote to standard error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FeedbackService.h"
#include "support/TempDir.h"

namespace {

// Data and settings share one folder, so the settings.json written there is the one the game
// reads.
std::string Game(const ::Test::TempDir& folder) {
  return std::string(TOLVU_BIN_DIR) + "/tolvu --headless --assets " + TOLVU_TEST_ASSET_DIR + " --data-dir " +
         folder.path().string() + " --config-dir " + folder.path().string();
}

}  // namespace

TEST(RatingScenario, FromTheMenuANoToTheGameAndATypedTextReachTheFeedbackServiceOfTheSettings) {
  ::Test::FeedbackService service(204);
  const ::Test::TempDir folder;
  // The service must exist first, because its port goes into the address. The temporary stream
  // closes at the end of the statement, so the file is complete before the game starts.
  std::ofstream(folder / "settings.json")
      << R"({"services.feedbackUrl":{"type":"string","value":"http://127.0.0.1:)" << service.port()
      << R"(/incoming_webhook/sendfeedback"},"Localization.selectedLocale":{"type":"string","value":"en"}})";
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
  // One tap on OK must send exactly one request; the ASSERT also guards the indexing below.
  ASSERT_EQ(bodies.size(), 1u) << run.err;
  EXPECT_NE(bodies[0].find(R"("content":"Chapter 5 is too fast, ça va ?")"), std::string::npos) << bodies[0];
  EXPECT_NE(run.err.find("All OK\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Status Code: 204\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("too fast"), std::string::npos) << "the player's text is never logged";
}
