#include <gtest/gtest.h>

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
  // The members are built before this body runs, so the service has its paths when it starts.
  StandIn() { standIn.Start(); }

  // The request may be a temporary, as it is in these tests: it lives until the full expression
  // around Await ends, and the response is returned by value.
  Engine::HttpResponse Await(const Engine::HttpRequest& request) {
    ::Test::RunInRealTimeUntil(app, [&request] { return request.isDone(); });
    return request.response();
  }

  ::Test::TempDir folder{"tolvu-standin"};
  // Declared after `folder`, whose paths it takes; being destroyed in reverse order, it is gone
  // before the folder is removed.
  Tools::ServiceStandIn standIn{folder / "sample", folder / "feedback.jsonl"};
  Engine::HeadlessBackend backend;
  Engine::Application app{backend};
  Engine::GameObject* owner = app.scene().CreateGameObject("Owner");
};

TEST_F(StandIn, AppendsEachFeedbackRecordAsOneLine) {
  const std::string url = standIn.baseUrl() + "/incoming_webhook/sendfeedback";
  const std::vector<std::string> headers = {"Content-Type: application/json"};
  EXPECT_EQ(Await(Engine::HttpClient::Post(owner, url, headers, R"({"content":"çok güzel"})")).status, 200);
  // This body holds a real line break inside the string. The file must show it as an escaped \n,
  // or one record would take up two lines.
  EXPECT_EQ(Await(Engine::HttpClient::Post(owner, url, headers, "{\"content\":\"two\nlines\"}")).status, 200);
  EXPECT_EQ(::Test::ReadText(folder / "feedback.jsonl"),
            "{\"content\":\"çok güzel\"}\n{\"content\":\"two\\nlines\"}\n");
}

TEST_F(StandIn, ServesOnlyPlainlyNamedPicturesOfItsFolder) {
  ::Test::WriteBytes(folder / "sample" / "game_en.png", {0x89, 'P', 'N', 'G'});
  ::Test::WriteBytes(folder / "outside_en.png", {1});
  // The id and the language make up the file name: game and en give game_en.png.
  const std::string url = standIn.baseUrl() + "/incoming_webhook/image";
  const Engine::HttpResponse found = Await(Engine::HttpClient::Get(owner, url + "?_id=game&lang=en"));
  EXPECT_EQ(found.status, 200);
  // The body is the service's own wrapping of the picture, so it is compared with ImageAnswer and
  // not with the raw bytes.
  EXPECT_EQ(found.body, Tools::ServiceStandIn::ImageAnswer({0x89, 'P', 'N', 'G'}));
  // %2F decodes to a slash, so this id would lead to outside_en.png, which does exist one folder
  // up. The 404 therefore shows that the name is refused, not that the file is absent.
  EXPECT_EQ(Await(Engine::HttpClient::Get(owner, url + "?_id=..%2Foutside&lang=en")).status, 404);
  // A plain name without a file gets the same status.
  EXPECT_EQ(Await(Engine::HttpClient::Get(owner, url + "?_id=none&lang=en")).status, 404);
}

}  // namespace
