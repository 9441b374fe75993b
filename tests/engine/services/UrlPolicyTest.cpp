/*
 * Checks which addresses may be requested, how query values are escaped, and that the HTTP client
 * obeys the same rules. UrlPolicy::Check answers with a reason text that is empty when the address
 * is allowed, and the client hands a refusal to the caller as an ordinary response with an error,
 * one frame later.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Application.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/services/HttpClient.h"
#include "engine/services/UrlPolicy.h"

using Engine::UrlPolicy;

TEST(UrlPolicy, HttpsAnywherePlainHttpOnlyToThisMachine) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://services.example.com/incoming_webhook/rawdata", true},
      {"HTTPS://services.example.com/a", true},
      {"http://127.0.0.1:8080/incoming_webhook/rawdata", true},
      {"http://127.10.0.1/a", true},
      {"http://localhost:9/a", true},
      {"http://[::1]:9/a", true},
      {"http://services.example.com/a", false},
      {"http://127.0.0.1.example.com/a", false},
      {"http://localhost@example.com/a", false},
      {"http://127.1/a", false},
      {"http://[::1/a", false},
      {"https:///a", false},
      {"file:///etc/passwd", false},
      {"ftp://127.0.0.1/a", false},
      {"https://example.com/a b", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlPolicy::Check(c.url).empty(), c.allowed) << c.url;
}

TEST(UrlPolicy, QueryValuesArePercentEncoded) {
  EXPECT_EQ(UrlPolicy::EncodeQueryValue("pebble-garden_2"), "pebble-garden_2");
  EXPECT_EQ(UrlPolicy::EncodeQueryValue("a&lang=x/../?#%"), "a%26lang%3Dx%2F..%2F%3F%23%25");
  // Encoding works on UTF-8 bytes, so ç becomes two escapes, C3 and A7, and a space becomes %20
  // rather than a plus sign.
  EXPECT_EQ(UrlPolicy::EncodeQueryValue("ç "), "%C3%A7%20");
}

TEST(UrlPolicy, TheHttpClientRefusesWhatThePolicyRefusesWithoutSendingIt) {
  Engine::HeadlessBackend backend;
  Engine::Application app(backend);
  bool called = false;
  const Engine::HttpRequest request =
      Engine::HttpClient::Get(app.scene().CreateGameObject("Owner"), "http://services.example.com/a", {},
                              [&](const Engine::HttpResponse&) { called = true; });
  EXPECT_FALSE(request.isDone()) << "even a refusal arrives in a later frame";
  app.RunFrame();
  ASSERT_TRUE(request.isDone());
  EXPECT_TRUE(called);
  EXPECT_EQ(request.response().error, "plain http is only for this machine; use https");
  // Status 0 means that no server answered; the error text alone tells why.
  EXPECT_EQ(request.response().status, 0);
}
