/*
 * Sends feedback from the running game to a local HTTP service and checks both the request and
 * what the player sees. Each test opens the form through the like prompt's no button, types a text
 * and taps send. The answer comes back over a socket, so the tests wait in real time for a line in
 * the game's log before they look at the bodies the service received. The target address is read
 * from the settings store, which the tests fill before they open the form.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/services/AppIdentity.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "support/FeedbackService.h"
#include "support/GameHarness.h"
#include "support/RealTime.h"
#include "support/UiTaps.h"
#include "zv/rating/Feedback.h"

using namespace Engine;
using ZV::Rate::Feedback;

namespace {

class FeedbackUpload : public testing::Test {
 protected:
  // Runs once the fixture's members are constructed, so the service already has its address.
  void SetUp() override { SettingsStore::Main().SetString(Feedback::FEEDBACK_URL_KEY, service.Url()); }

  Feedback* feedback() { return Feedback::Instance(); }

  // Like -> no opens the form; the text is then typed into it.
  void OpenForm(const std::string& text) {
    feedback()->Show();
    game.Seconds(0.6);
    // A failed ASSERT returns from this helper alone: the text is not typed, but the calling test
    // carries on.
    ASSERT_TRUE(::Test::TapUi(game.app(), "buttonLikeNo"));
    game.Seconds(0.6);
    feedback()->inputFeedback->text(text);
  }
  void TapSend() { ASSERT_TRUE(::Test::TapUi(game.app(), "buttonFeedbackOK")); }

  // Runs frames in real time until `count` lines hold the fragment: the answer comes over a socket.
  bool AwaitLog(const std::string& fragment, int count = 1) {
    // The count covers everything logged since the last clear and is a minimum. A caller that
    // sends several times must either raise the count or clear the log, or an older line would
    // satisfy the wait at once.
    return ::Test::RunInRealTimeUntil(
        game.app(), [&] { return game.log().Count(fragment) >= count; }, std::chrono::seconds(10));
  }

  std::vector<std::string> OutcomeLines() {
    std::vector<std::string> lines;
    // Keeps log order. A delivered request is expected to leave two such lines, "All OK" and then
    // the status code; a failed one leaves a single "Error: " line.
    for (const std::string& line : game.log().Texts())
      if (line.starts_with("Error: ") || line == "All OK" || line.starts_with("Status Code: ")) lines.push_back(line);
    return lines;
  }

  // After the outcome, the thank-you message fades in and the sequence closes within 2 s.
  void ExpectClosesWithTheResultMessage() {
    game.Frames(2);
    EXPECT_FALSE(feedback()->inputFeedback->gameObject()->activeSelf());
    EXPECT_TRUE(feedback()->textFeedbackResult->gameObject()->activeInHierarchy());
    game.Seconds(2.1);
    EXPECT_FALSE(feedback()->mainContainer->activeSelf());
  }

  ::Test::FeedbackService service;
  ::Test::GameHarness game;
};

TEST_F(FeedbackUpload, TheBodyIsTheRecordAsCompactJsonWithTheTextExactlyAsTyped) {
  const struct {
    const char* typed;
    const char* json;
  } cases[] = {
      {"Too hard after chapter 5", R"("Too hard after chapter 5")"},
      {R"(He said "no" \ twice)", R"("He said \"no\" \\ twice")"},
      {"line one\nline two\ttab", R"("line one\nline two\ttab")"},
      {"   ", R"("   ")"},
      {"çok güzel, 很好玩, Azərbaycan", R"("çok güzel, 很好玩, Azərbaycan")"},
  };
  // The body is compared as a whole string, so key order and the absence of spaces count too. The
  // typed text's JSON form goes between this head and the closing iOSappid field.
  const std::string head = R"({"deviceid":")" + AppIdentity::deviceUniqueIdentifier() +
                           R"(","os":"Android","gameName":"tolvu","version":")" + AppIdentity::version() +
                           R"(","package":"org.tolvu.game","language":"en","content":)";
  int sent = 0;
  for (const auto& c : cases) {
    OpenForm(c.typed);
    TapSend();
    // The log is not cleared between cases, so the third case has to wait for three status lines.
    ASSERT_TRUE(AwaitLog("Status Code: ", ++sent)) << c.typed;
    ASSERT_EQ(service.bodies().size(), static_cast<std::size_t>(sent));
    EXPECT_EQ(service.bodies().back(), head + c.json + R"(,"iOSappid":""})");
    // Lets the closing sequence finish before the next case shows the form again.
    game.Seconds(2.2);
  }
  EXPECT_EQ(service.contentTypes().front(), "application/json");
  const std::vector<std::string> outcome = OutcomeLines();
  ASSERT_EQ(outcome.size(), 2 * std::size(cases));
  EXPECT_EQ(outcome[0], "All OK");
  EXPECT_EQ(outcome[1], "Status Code: 200");
  // Neither the device identifier nor the player's words may end up in the log.
  for (const std::string& line : game.log().Texts()) {
    EXPECT_EQ(line.find(AppIdentity::deviceUniqueIdentifier()), std::string::npos) << line;
    EXPECT_EQ(line.find("Too hard"), std::string::npos) << line;
  }
}

TEST_F(FeedbackUpload, FailuresAreLoggedAndThePanelClosesAsAfterSuccess) {
  HttpClient::SetLimits({2000, 250, 1 << 20});
  const struct {
    std::string url;
    const char* logged;
  } cases[] = {
      {service.Url("/broken"), "Error: HTTP status 500"},
      {"http://127.0.0.1:1" + std::string(Feedback::FEEDBACK_TAIL), "Error: Couldn't connect to server"},
      {service.Url("/silent"), "Error: Timeout was reached"},
      {"http://feedback.example.org" + std::string(Feedback::FEEDBACK_TAIL),
       "Error: plain http is only for this machine; use https"},
  };
  for (const auto& c : cases) {
    SettingsStore::Main().SetString(Feedback::FEEDBACK_URL_KEY, c.url);
    // With a cleared log, the one "Error: " line awaited below must come from this case.
    game.log().Clear();
    OpenForm("The sound is too loud");
    TapSend();
    ASSERT_TRUE(AwaitLog("Error: ")) << c.url;
    // Comparing the whole list also proves that no status line accompanies the error.
    EXPECT_EQ(OutcomeLines(), std::vector<std::string>{c.logged}) << c.url;
    ExpectClosesWithTheResultMessage();
  }
  EXPECT_TRUE(service.bodies().empty());
}

TEST_F(FeedbackUpload, AnEmptyTextSendsNothingAndClosesOneFrameLater) {
  OpenForm("");
  TapSend();
  // The tap's release ran the routine up to its one-frame wait; the next frame hides the form.
  EXPECT_TRUE(feedback()->inputFeedback->gameObject()->activeSelf());
  game.Frames(1);
  EXPECT_FALSE(feedback()->inputFeedback->gameObject()->activeSelf());
  game.Seconds(2.1);
  EXPECT_FALSE(feedback()->mainContainer->activeSelf());
  // Neither success nor an error is reported, since no request was made.
  EXPECT_TRUE(OutcomeLines().empty());
  EXPECT_TRUE(service.bodies().empty());
}

TEST_F(FeedbackUpload, EachTapSendsItsOwnRequestWithTheTextOfThatMoment) {
  OpenForm("first");
  TapSend();
  feedback()->inputFeedback->text("second");
  TapSend();
  ASSERT_TRUE(AwaitLog("Status Code: 200", 2));
  const std::vector<std::string> bodies = service.bodies();
  ASSERT_EQ(bodies.size(), 2u);
  // The two requests may reach the service in either order, so both pairings pass. Two bodies with
  // the same text fail both.
  const bool inOrder = bodies[0].find(R"("content":"first")") != std::string::npos &&
                       bodies[1].find(R"("content":"second")") != std::string::npos;
  const bool swapped = bodies[1].find(R"("content":"first")") != std::string::npos &&
                       bodies[0].find(R"("content":"second")") != std::string::npos;
  EXPECT_TRUE(inOrder || swapped) << bodies[0] << "\n" << bodies[1];
}

}  // namespace
