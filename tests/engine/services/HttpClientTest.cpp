/*
 * Runs the HTTP client against a real server on a loopback port and checks answers, limits,
 * redirects and the lifetime of callbacks. A request starts with an owner component or object and
 * returns a handle at once; its answer arrives in a later frame, so the tests keep running frames
 * through Await before they look at it. The server's handlers run outside the test's own thread
 * and give fixed answers for each path. Failures show up in the response as a status or an error
 * text.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/services/HttpClient.h"

using namespace Engine;

#include "support/LoopbackHttp.h"
#include "support/RealTime.h"

namespace {

// A real HTTP server on a loopback port of its own, for the length of a test.
class LoopbackServer {
 public:
  LoopbackServer() {
    loopback.server.Get("/games", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(R"({"games":[]})", "application/json");
    });
    loopback.server.Post("/feedback", [this](const httplib::Request& request, httplib::Response& response) {
      received = request.body;
      contentType = request.get_header_value("Content-Type");
      response.status = 201;
    });
    loopback.server.Get("/missing",
                        [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    loopback.server.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(64 * 1024, 'x'), "text/plain");
    });
    loopback.server.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      response.set_content("late", "text/plain");
    });
    // Started last, when the handlers are all registered, so no request can meet a half-filled
    // server.
    loopback.Start();
  }
  std::string Url(const std::string& path) const { return loopback.Url(path); }

  // The handler fills these strings while the server runs, and the tests read them once the answer
  // is in. They are declared before loopback, so loopback is destroyed first and no handler
  // outlives the strings it writes to.
  std::string received;
  std::string contentType;
  ::Test::LoopbackHttp loopback;
};

class Http : public ::testing::Test {
 protected:
  // Runs frames until the request is done, in real time, since the answer comes over a socket.
  bool Await(const HttpRequest& request) {
    // The limit of ten seconds turns an answer that never comes into a failed ASSERT at the caller
    // instead of an endless loop.
    return ::Test::RunInRealTimeUntil(
        app, [&] { return request.isDone(); }, std::chrono::seconds(10));
  }

  // Members are destroyed in reverse order: app goes before the backend it was made with, and the
  // server goes last, after the client side is gone.
  LoopbackServer server;
  HeadlessBackend backend;
  Application app{backend};
  GameObject* owner = app.scene().CreateGameObject("Owner");
};

class Waiter : public Component {
 public:
  HttpRequest request;
  std::string seen;
  // The address is taken by value because the coroutine keeps its parameters in its own frame. A
  // reference could point to the caller's temporary string, which is gone once the starting
  // statement ends.
  Routine Fetch(std::string url) {
    request = HttpClient::Get(this, url);
    co_await WaitUntil{[this] { return request.isDone(); }};
    seen = request.response().body;
  }
};

}  // namespace

TEST_F(Http, GetDeliversTheAnswerOnTheMainThreadInALaterFrame) {
  bool called = false;
  const HttpRequest request = HttpClient::Get(owner, server.Url("/games"), {}, [&](const HttpResponse& response) {
    called = true;
    EXPECT_EQ(response.body, R"({"games":[]})");
  });
  EXPECT_FALSE(request.isDone()) << "nothing arrives inside the call";
  ASSERT_TRUE(Await(request));
  EXPECT_TRUE(called);
  EXPECT_TRUE(request.response().ok());
  EXPECT_EQ(request.response().status, 200);
}

TEST_F(Http, PostSendsItsHeaderAndBodyAndARoutineCanWaitForIt) {
  const HttpRequest post =
      HttpClient::Post(owner, server.Url("/feedback"), {"Content-Type: application/json"}, R"({"text":"çok güzel"})");
  ASSERT_TRUE(Await(post));
  EXPECT_EQ(post.response().status, 201);
  EXPECT_EQ(server.received, R"({"text":"çok güzel"})");
  EXPECT_EQ(server.contentType, "application/json");

  auto* waiter = app.scene().CreateGameObject("Waiter")->AddComponent<Waiter>();
  waiter->StartCoroutine(waiter->Fetch(server.Url("/games")));
  // Await takes the handle by reference, so it watches the member itself and sees the request that
  // Fetch stores there.
  ASSERT_TRUE(Await(waiter->request));
  // Await may stop in the very frame that completes the request, before the routine has checked
  // its condition again. One more frame lets it resume and fill seen.
  app.RunFrame();
  EXPECT_EQ(waiter->seen, R"({"games":[]})");
}

TEST_F(Http, FailuresAreReportedNotThrown) {
  // Chosen to fall short of what the server does: /slow answers after 1500 ms against a total of
  // 500 ms, and /huge sends 65536 bytes against a limit of 1024.
  HttpClient::SetLimits({2000, 500, 1024});
  const HttpRequest missing = HttpClient::Get(owner, server.Url("/missing"));
  const HttpRequest huge = HttpClient::Get(owner, server.Url("/huge"));
  const HttpRequest slow = HttpClient::Get(owner, server.Url("/slow"));
  const HttpRequest file = HttpClient::Get(owner, "file:///etc/passwd");
  // All four requests are started before the first wait, so they overlap. The refused file address
  // is reported through the same handle as the others.
  for (const HttpRequest* request : {&missing, &huge, &slow, &file}) ASSERT_TRUE(Await(*request));

  EXPECT_EQ(missing.response().status, 404);
  EXPECT_FALSE(missing.response().ok());
  EXPECT_EQ(huge.response().error, "the answer is larger than 1024 bytes");
  EXPECT_FALSE(slow.response().ok()) << "the total time-out cuts a slow answer off";
  EXPECT_FALSE(slow.response().error.empty());
  EXPECT_FALSE(file.response().ok()) << "only web addresses are followed";
  EXPECT_TRUE(file.response().body.empty());
}

// A redirect is not followed: today's services never send one, and its target would pass no
// address policy. The target here is a listening socket that nothing accepts on, so a connection
// made to it waits in its queue for the test to see.
TEST_F(Http, ARedirectIsNotFollowed) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  // The port stays 0 from the initializer, so the system picks a free one at bind, and getsockname
  // reads it back for the address below.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  // The listener speaks no TLS, but a client connects over TCP before any handshake, so an attempt
  // to follow would still be seen in the queue.
  const std::string elsewhere = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/games";
  for (const int status : {301, 302, 307, 308})
    server.loopback.server.Get("/moved" + std::to_string(status),
                               [=](const httplib::Request&, httplib::Response& response) {
                                 // status and elsewhere are captured by copy, because the loop
                                 // variable is gone by the time the server calls this handler.
                                 response.status = status;
                                 response.set_header("Location", elsewhere);
                                 response.set_content(R"({"games":[]})", "application/json");
                               });
  HttpClient::SetLimits({2000, 2000, 1024});
  for (const int status : {301, 302, 307, 308}) {
    SCOPED_TRACE(status);
    const HttpRequest request = HttpClient::Get(owner, server.Url("/moved" + std::to_string(status)));
    ASSERT_TRUE(Await(request));
    EXPECT_FALSE(request.response().ok());
    EXPECT_EQ(request.response().status, status);
    EXPECT_EQ(request.response().error,
              "the answer is a redirect (HTTP status " + std::to_string(status) + "), which is not followed");
    // The server does send a body with its redirect, but the response must not pass it on.
    EXPECT_TRUE(request.response().body.empty());
  }
  // A listening socket becomes readable when a connection waits in its queue. The time-out of 0
  // only takes a look, which is enough because the four requests have finished by now.
  pollfd waiting{listener, POLLIN, 0};
  EXPECT_EQ(::poll(&waiting, 1, 0), 0) << "a request went to where the redirect pointed";
  ::close(listener);
}

namespace {

// Writes into its own memory when called back, so a call after its destruction is a use after free.
class Fetcher : public Component {
 public:
  std::vector<std::string>* calls = nullptr;
  std::string name = "fetcher";
};

}  // namespace

TEST_F(Http, ACallbackWhoseOwnerWasDestroyedNeverRuns) {
  std::vector<std::string> calls;
  auto* fetcher = app.scene().CreateGameObject("Fetcher")->AddComponent<Fetcher>();
  fetcher->calls = &calls;
  // The callback holds a bare pointer to the component that owns the request, so it may run only
  // while that component exists.
  const HttpRequest gone = HttpClient::Get(fetcher, server.Url("/games"), {}, [fetcher](const HttpResponse&) {
    fetcher->calls->push_back(fetcher->name + " called");
  });
  // The same request with an owner that stays alive. Its callback shows that answers were
  // delivered, so the silence of the other one is due to its destroyed owner.
  const HttpRequest kept =
      HttpClient::Get(owner, server.Url("/games"), {}, [&](const HttpResponse&) { calls.push_back("owner called"); });
  // No frame has run since the requests were made, and answers are delivered only in a later
  // frame, so neither callback can have been called yet.
  app.scene().Destroy(fetcher->gameObject());
  app.RunFrame();
  ASSERT_TRUE(Await(gone));
  ASSERT_TRUE(Await(kept));
  // Two more frames give a callback that was wrongly kept the chance to run before the list is
  // compared.
  app.RunFrames(2);
  EXPECT_EQ(calls, std::vector<std::string>{"owner called"});
  EXPECT_TRUE(gone.response().ok()) << "the request itself still completes";
}
