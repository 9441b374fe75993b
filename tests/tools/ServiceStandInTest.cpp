#include <gtest/gtest.h>
#include <httplib.h>

#include "ServiceStandIn.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/services/HttpClient.h"
#include "support/Files.h"
#include "support/RealTime.h"
#include "support/TempDir.h"

namespace {

class StandIn : public ::testing::Test {
 protected:
  StandIn() { standIn.Start(); }

  // Runs frames until the request is done or the default limit of 15 seconds has passed; after a
  // timeout the caller compares whatever response the request holds by then.
  Engine::HttpResponse Await(const Engine::HttpRequest& request) {
    ::Test::RunInRealTimeUntil(app, [&request] { return request.isDone(); });
    return request.response();
  }

  ::Test::TempDir folder{"tolvu-standin"};
  // Declared after folder, which its paths lie in, so it is destroyed before the folder is
  // removed.
  Tools::ServiceStandIn standIn{folder / "sample", folder / "feedback.jsonl"};
  Engine::HeadlessBackend backend;
  Engine::Application app{backend};
  Engine::GameObject* owner = app.scene().CreateGameObject("Owner");
};

TEST_F(StandIn, AppendsEachFeedbackRecordAsOneLine) {
  const std::string url = standIn.baseUrl() + "/incoming_webhook/sendfeedback";
  const std::vector<std::string> headers = {"Content-Type: application/json"};
  EXPECT_EQ(Await(Engine::HttpClient::Post(owner, url, headers, R"({"content":"çok güzel"})")).status, 200);
  // The raw line break in this body has to be stored as a backslash and an n, or the one record
  // would take two lines of the file.
  EXPECT_EQ(Await(Engine::HttpClient::Post(owner, url, headers, "{\"content\":\"two\nlines\"}")).status, 200);
  EXPECT_EQ(::Test::ReadText(folder / "feedback.jsonl"),
            "{\"content\":\"çok güzel\"}\n{\"content\":\"two\\nlines\"}\n");
}

TEST_F(StandIn, ServesOnlyPlainlyNamedPicturesOfItsFolder) {
  ::Test::WriteBytes(folder / "sample" / "game_en.png", {0x89, 'P', 'N', 'G'});
  ::Test::WriteBytes(folder / "outside_en.png", {1});
  const std::string url = standIn.baseUrl() + "/incoming_webhook/image";
  const Engine::HttpResponse found = Await(Engine::HttpClient::Get(owner, url + "?_id=game&lang=en"));
  EXPECT_EQ(found.status, 200);
  EXPECT_EQ(found.body, Tools::ServiceStandIn::ImageAnswer({0x89, 'P', 'N', 'G'}));
  // %2F decodes to a slash, so the id is ../outside and leads to outside_en.png, which exists
  // beside the sample folder: this 404 is a refusal, while the next one is for a picture that is
  // not there.
  EXPECT_EQ(Await(Engine::HttpClient::Get(owner, url + "?_id=..%2Foutside&lang=en")).status, 404);
  EXPECT_EQ(Await(Engine::HttpClient::Get(owner, url + "?_id=none&lang=en")).status, 404);
}

// The browser page of scripts/web calls from another port of this machine; another site must not.
TEST_F(StandIn, AnswersPagesOfThisMachineAcrossOriginsAndNoOtherSite) {
  // The port is what follows the last colon of baseUrl().
  httplib::Client client("127.0.0.1", std::stoi(standIn.baseUrl().substr(standIn.baseUrl().rfind(':') + 1)));
  struct Case {
    std::string origin;
    bool allowed;
  };
  for (const Case& c :
       {Case{"http://127.0.0.1:8080", true}, Case{"http://localhost:5173", true}, Case{"http://127.0.0.1", true},
        Case{"https://example.com", false}, Case{"http://127.0.0.1.example.com", false},
        Case{"http://localhost:80x", false}, Case{"null", false}}) {
    const httplib::Headers headers = {{"Origin", c.origin},
                                      {"Access-Control-Request-Method", "POST"},
                                      {"Access-Control-Request-Headers", "content-type"}};
    const auto asked = client.Options("/incoming_webhook/sendfeedback", headers);
    ASSERT_TRUE(asked) << c.origin;
    EXPECT_EQ(asked->status, 204) << c.origin;
    // get_header_value gives an empty string for an absent header, so a refused origin is expected
    // to get none.
    EXPECT_EQ(asked->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.origin : "") << c.origin;
    EXPECT_EQ(asked->has_header("Access-Control-Allow-Headers"), c.allowed) << c.origin;
    const auto posted =
        client.Post("/incoming_webhook/sendfeedback", headers, R"({"content":"x"})", "application/json");
    ASSERT_TRUE(posted) << c.origin;
    // The status is the same for every origin: a refusal shows only in the headers, which the
    // browser goes by.
    EXPECT_EQ(posted->status, 200) << c.origin;
    EXPECT_EQ(posted->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.origin : "") << c.origin;
  }
}

}  // namespace
